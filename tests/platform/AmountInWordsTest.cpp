// Amounts in words: the Indian groups, the paise, the exact blanks of the stored words.
#include "platform/Format.h"

#include <gtest/gtest.h>

using namespace hv;

namespace {

// Pins the exact text AmountInWords returns, down to doubled, leading and trailing blanks, so a
// change in spacing alone fails here. A table drives the form that takes a number; the next test
// feeds the text form and ties it to the same words. Refused and negative amounts follow, and the
// last test calls the helpers that turn groups of digits into words directly.
struct WordsCase {
    double amount;
    const char* words;
};

TEST(AmountInWords, IndianGroupsPaiseAndBlanks) {
    // Rupees split by Indian groups: 123456789.50 reads as 12 crores, 34 lakhs, 56 thousands, 789
    // and 50 paise. Paise beyond the second decimal are cut, not rounded: 10.999 gives Ninety Nine
    // paise, where roundToPaise would carry to 11.
    const WordsCase cases[] = {
        {0, "Zero  Only "},
        {1, "One  Only "},
        {5, "Five Only "},
        {21, "Twenty One Only "},
        {100, "One Hundred  Only "},
        {101.1, "One Hundred One & Ten Paise Only "},
        {1000, "One Thousand  Only "},
        {15000, "Fifteen Thousand  Only "},
        {20000, "Twenty  Thousand  Only "},
        {1234.50, "One Thousand Two Hundred Thirty Four & Fifty  Paise Only "},
        {10.999, "Ten & Ninety Nine Paise Only "},
        {12.349, "Twelve & Thirty Four Paise Only "},
        {10.05, "Ten & Five Paise Only "},
        {100.01, "One Hundred  &  One Only "},
        {123456789.50, "Twelve Crores Thirty Four Lakhs Fifty Six Thousand Seven Hundred Eighty Nine & Fifty  Paise Only "},
        {2147483647.99, "Two Hundred Fourteen Crores Seventy Four Lakhs Eighty Three Thousand Six Hundred Fourty Seven "
                        "& Ninety Nine Paise Only "},
        {1500, "One Thousand Five Hundred  Only "},
        {999, "Nine Hundred Ninety Nine Only "},
        {110, "One Hundred Ten Only "},
        {10000000, " One Crore  Only "},
        {10100001, " One Crore  One Lakh One  Only "},
        // below one rupee: the empty rupee part is none
        {0.50, "Zero  & Fifty  Paise Only "},
        {0.01, "Zero  &  One Only "},
        {0.99, "Zero  & Ninety Nine Paise Only "},
        // beyond 32 bits
        {2147483648.0, "Two Hundred Fourteen Crores Seventy Four Lakhs Eighty Three Thousand Six Hundred Fourty Eight"
                       " Only "},
        {3000000000.0, "Three Hundred  Crores  Only "},
        {3000000000.75, "Three Hundred  Crores  & Seventy Five Paise Only "},
        // a crore count of four digits is put in words by the same groups
        {1234560000000.0, " One Lakh Twenty Three Thousand Four Hundred Fifty Six Crores  Only "},
        // whole lakhs and crores have no "Zero " before the ending
        {100000, " One Lakh  Only "},
        {5000000, "Fifty  Lakhs  Only "},
        {200000000, "Twenty  Crores  Only "},
        {100000.5, " One Lakh  & Fifty  Paise Only "},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, each
    // named by its amount.
    for (const WordsCase& c : cases)
        EXPECT_EQ(AmountInWords(c.amount, true), QString::fromLatin1(c.words)) << qPrintable(plainNumber(c.amount));
}

TEST(AmountInWords, TextAndNumberGiveTheSameWords) {
    EXPECT_EQ(AmountInWords(QStringLiteral("1500")), AmountInWords(1500.0));
    EXPECT_EQ(AmountInWords(QStringLiteral("1500.00")), QStringLiteral("One Thousand Five Hundred  Only "));
    // Commas in the text are accepted and do not alter the value: 1,50,000 is one lakh and fifty
    // thousand.
    EXPECT_EQ(AmountInWords(QStringLiteral("1,50,000")), QStringLiteral(" One Lakh Fifty  Thousand  Only "));
    EXPECT_EQ(AmountInWords(QStringLiteral(".5")), QStringLiteral("Zero  & Fifty  Paise Only "));
    // the flag does not change the result
    EXPECT_EQ(AmountInWords(1234.5, false), AmountInWords(1234.5, true));
}

TEST(AmountInWords, NotANumberAndTooLargeFail) {
    // Empty text throws here, although readAmount by default takes an empty box as 0.
    for (const char* bad : {"", "abc", "12A", "1.2.3"})
        EXPECT_THROW(AmountInWords(QString::fromLatin1(bad)), NumberError) << bad;
    EXPECT_THROW(AmountInWords(1e19), AmountOverflow);
    // Twenty nines are a well-formed number, so the failure is AmountOverflow and not NumberError.
    EXPECT_THROW(AmountInWords(QStringLiteral("99999999999999999999")), AmountOverflow);
}

TEST(AmountInWords, NegativeAmountsSayMinus) {
    EXPECT_EQ(AmountInWords(-21.0), QStringLiteral("Minus Twenty One Only "));
}

TEST(AmountInWords, Subroutines) {
    struct Case {
        const char* text;
        const char* words;
    };
    // Leading zeros add no word, and an all-zero group gives empty text. Round tens and hundreds
    // end in a blank, which is why 300 within a full amount shows two blanks before the next word.
    for (const Case c : {Case{"0", ""}, Case{"000", ""}, Case{"7", "Seven"}, Case{"10", "Ten"}, Case{"19", "Nineteen"},
                         Case{"40", "Fourty "}, Case{"045", "Fourty Five"}, Case{"305", "Three Hundred Five"},
                         Case{"300", "Three Hundred "}, Case{"999", "Nine Hundred Ninety Nine"}})
        EXPECT_EQ(HundredsInWords(QString::fromLatin1(c.text)), QString::fromLatin1(c.words)) << c.text;
    for (const Case c : {Case{"01", "One"}, Case{"10", "Ten"}, Case{"15", "Fifteen"}, Case{"20", "Twenty "},
                         Case{"99", "Ninety Nine"}, Case{"00", ""}})
        EXPECT_EQ(TensInWords(QString::fromLatin1(c.text)), QString::fromLatin1(c.words)) << c.text;
    // QString compares null and empty as equal, so this accepts either.
    EXPECT_EQ(DigitInWords(QLatin1Char('0')), QString());
    EXPECT_EQ(DigitInWords(QLatin1Char('x')), QString());
    EXPECT_EQ(DigitInWords(QLatin1Char('9')), QStringLiteral("Nine"));
}

}  // namespace
