#pragma once
// A receipt-number box typed into as a user does, then Enter in it or a click on a button: the
// box keeps every key typed and the window refuses the text with the receipt-number refusal.
#include "support/ScriptedMsg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace hv::test {

// Types keys over the box's text, then presses Enter in the box, or clicks `by` when given.
// Success when the box held the keys as typed, the last message is the refusal naming them and
// the box still holds them to mend.
inline ::testing::AssertionResult receiptNoRefused(QLineEdit* box, const QString& keys, ScriptedMsg& msg,
                                                   QAbstractButton* by = nullptr) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, keys);
    if (box->text() != keys)
        return ::testing::AssertionFailure() << "typed, the box holds \"" << box->text().toStdString() << "\"";
    msg.clear();
    if (by)
        by->click();
    else
        QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    const QString refusal = QStringLiteral("Receipt No.: \"%1\" is not a receipt number").arg(keys);
    if (!msg.lastText().startsWith(refusal))
        return ::testing::AssertionFailure() << "told \"" << msg.lastText().toStdString() << "\"";
    if (box->text() != keys)
        return ::testing::AssertionFailure() << "refused, the box holds \"" << box->text().toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace hv::test
