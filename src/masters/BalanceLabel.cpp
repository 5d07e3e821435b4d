/*
 * Keeps a label showing an account's balance as on a date. attach connects date changes and data
 * events to refresh, which asks the callback for the current account, reads the balance, remembers
 * it for shown() and rewrites the text.
 */
#include "masters/BalanceLabel.h"

#include "app/DataEvents.h"
#include "masters/Balances.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>

namespace hv {

QString balanceCaption(Amount balance, BalanceForm form) {
    return (form == BalanceForm::Equals ? QStringLiteral("(Bal = ") : QStringLiteral("(Bal : ")) +
           balance.balanceText() + QLatin1Char(')');
}

std::optional<Amount> balanceForLabel(qint64 accountId, const QDate& asOn) {
    if (accountId == 0 || !asOn.isValid())
        return std::nullopt;
    return GetBalanceAsOn(accountId, asOn);
}

// The label is the QObject parent, so it deletes this object with itself.
BalanceLabel::BalanceLabel(QLabel* label, BalanceForm form, QDateEdit* date, std::function<qint64()> account)
    : QObject(label), m_label(label), m_date(date), m_form(form), m_account(std::move(account)) {}

BalanceLabel* BalanceLabel::attach(QLabel* label, BalanceForm form, QDateEdit* date, std::function<qint64()> account) {
    auto* b = new BalanceLabel(label, form, date, std::move(account));
    if (date)
        connect(date, &QDateEdit::dateChanged, b, [b] { b->refresh(); });
    DataEvents::follow(b, [b] { b->refresh(); });
    return b;
}

void BalanceLabel::refresh() {
    if (!m_label)
        return;
    const qint64 id = m_account ? m_account() : 0;
    // Without a date picker the date is invalid, so balanceForLabel gives nullopt and the label is
    // emptied.
    m_shown = balanceForLabel(id, m_date ? m_date->date() : QDate());
    m_label->setText(m_shown ? balanceCaption(*m_shown, m_form) : QString());
}

}  // namespace hv
