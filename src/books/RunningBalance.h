#pragma once
// The running balance the books carry down their lines: a debit line adds its amount, a credit
// line takes it off, and the debits and credits passed are totalled beside it.
#include "platform/Amount.h"

namespace hv {

// Moves `balance` by one line and returns it as it now stands.
inline Amount moveBalance(Amount& balance, bool debit, Amount amount) {
    if (debit)
        balance += amount;
    else
        balance -= amount;
    return balance;
}

// A balance walked down a book's lines from its opening, with the debits and credits posted.
struct RunningBalance {
    explicit RunningBalance(Amount opening = {}) : balance(opening) {}

    Amount balance;
    Amount debits;
    Amount credits;

    // Posts one line and returns the balance after it.
    Amount post(bool debit, Amount amount) {
        (debit ? debits : credits) += amount;
        return moveBalance(balance, debit, amount);
    }
};

}  // namespace hv
