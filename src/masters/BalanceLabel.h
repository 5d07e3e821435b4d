#pragma once
// The balance line beside an account box of an entry window (bank entry, journal, quick entry,
// loan entry, draw receipt). Every such line follows one rule: it shows the balance of the account
// its box holds now, as on the entry's date - the opening balance and every Ledger row dated on or
// before that day, of every book, read through GetBalanceAsOn - and nothing while the box holds no
// account. It follows the account (the window calls refresh() whenever the account in the box
// changes, however it got there), the entry's date (each change of the date picker) and every save
// of any window (DataEvents).
#include "platform/Amount.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QDate;
class QDateEdit;
class QLabel;

namespace hv {

// "(Bal = 1250.00 Dr.)" for a cash, bank or journal account, "(Bal : 1250.00 Dr.)" for the party
// of the quick entry, the loan entry and the draw receipt. Zero takes the credit form (0.00 Cr.).
enum class BalanceForm { Equals, Colon };
QString balanceCaption(Amount balance, BalanceForm form);

// The balance of the account as on the date, by the rule above; nullopt for no account (key 0 or
// a key no account has) or an invalid date. A database error shows the error box and gives nullopt.
std::optional<Amount> balanceForLabel(qint64 accountId, const QDate& asOn);

class BalanceLabel : public QObject {
    Q_OBJECT
public:
    // Ties `label` to the account key `account` gives (0: the box holds none) and to the entry's
    // date held by `date`. The label is owned by its window; this object lives as long as it.
    static BalanceLabel* attach(QLabel* label, BalanceForm form, QDateEdit* date, std::function<qint64()> account);

    // Shows the balance of the account the box holds now, or empties the label.
    void refresh();
    // The balance the label shows; nullopt while it shows none.
    std::optional<Amount> shown() const { return m_shown; }

private:
    BalanceLabel(QLabel* label, BalanceForm form, QDateEdit* date, std::function<qint64()> account);
    QPointer<QLabel> m_label;
    QPointer<QDateEdit> m_date;
    BalanceForm m_form;
    std::function<qint64()> m_account;
    std::optional<Amount> m_shown;
};

}  // namespace hv
