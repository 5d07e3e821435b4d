/*
 * Decides what the logged-in user may do and shows one message when the answer is no.
 * UserRights::read turns a position's stored rows into a table of allowed rights plus the rows
 * themselves; the table answers the nine entry areas, the rows answer the menu boxes. Lookup
 * tables lead from a voucher kind or a window name to the area or menu box that governs it. The
 * can functions only judge, while the require functions also show the refusal. They all go through
 * login().Rights, so the login must have filled it before their answers mean anything.
 */
#include "app/Rights.h"

#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Msg.h"

namespace hv {

namespace {

// These positions index m_allowed, RightsAreas() and kRightNames alike, so the enumerators must
// keep running from 0 in the order of those tables.
int areaIndex(RightsArea row) { return static_cast<int>(row); }
int rightIndex(Right right) { return static_cast<int>(right); }

// In the order of Right. The same words appear in messages and, with "1" added by rightColumn,
// name the database columns ("Add" gives "Add1"), so rewording one for display would change a
// column name too.
const char* const kRightNames[kRightCount] = {"Add", "Modify", "Delete", "View", "Print"};

}  // namespace

const std::array<RightsAreaDef, kRightsAreaCount>& RightsAreas() {
    // The order must be that of RightsArea, because rightsEntry and rightsLabel index by the
    // enumerator and do not look at the row field: RightsArea::Receipt is 3 and so picks the
    // fourth line, "Receipt" with the label "Receipts".
    static const std::array<RightsAreaDef, kRightsAreaCount> defs = {{
        {RightsArea::LoanMaster, "LoanMaster", "Loan Master"},
        {RightsArea::CaseEntry, "CaseEntry", "Case Entry"},
        {RightsArea::User, "User", "User"},
        {RightsArea::Receipt, "Receipt", "Receipts"},
        {RightsArea::Payment, "Payment", "Payments"},
        {RightsArea::Journal, "Journal", "Journal / Contra"},
        {RightsArea::Bank, "Bank", "Bank Entry"},
        {RightsArea::Gen, "Gen", "Gen. Voucher"},
        {RightsArea::Accounts, "Accounts", "Accounts Master"},
    }};
    return defs;
}

QString rightsEntry(RightsArea row) { return QString::fromUtf8(RightsAreas()[size_t(areaIndex(row))].entry); }
QString rightsLabel(RightsArea row) { return QString::fromUtf8(RightsAreas()[size_t(areaIndex(row))].label); }
QString rightName(Right right) { return QString::fromUtf8(kRightNames[rightIndex(right)]); }
QString rightColumn(Right right) { return rightName(right) + QLatin1Char('1'); }

// The match is exact, so "receipt" finds nothing. A new kind has to be added to this table, or
// canKind and requireKindRight will refuse it to every clerk.
std::optional<RightsArea> rightsAreaOfKind(const QString& transactionType) {
    static const struct {
        const char* kind;
        RightsArea row;
    } kinds[] = {
        {"Payment", RightsArea::Payment},        {"Quick Payment", RightsArea::Payment},
        {"Simple Payment", RightsArea::Payment}, {"Receipt", RightsArea::Receipt},
        {"Quick Receipt", RightsArea::Receipt},  {"Simple Receipt", RightsArea::Receipt},
        {"Journal", RightsArea::Journal},        {"Contra", RightsArea::Journal},
        {"New Case", RightsArea::CaseEntry},     {"Old Case", RightsArea::CaseEntry},
        {"Chq Issd", RightsArea::Bank},          {"Chq Recd", RightsArea::Bank},
        {"Deposit", RightsArea::Bank},           {"Withdrawl", RightsArea::Bank},
        {"Bank Exp.", RightsArea::Bank},         {"Online Trf", RightsArea::Bank},
        {"DD Issd", RightsArea::Bank},
        // The draws, the loans and the plans: a receipt of any kind is a receipt, money handed
        // out (a loan given, a draw's prize) a payment, and a plan is set up as a case is.
        {"Draw Receipt", RightsArea::Receipt},   {"Loan Receipt", RightsArea::Receipt},
        {"Loan Entry", RightsArea::Payment},     {"Winner Entry", RightsArea::Payment},
        {"Plan", RightsArea::CaseEntry},
    };
    for (const auto& k : kinds)
        if (transactionType == QLatin1String(k.kind))
            return k.row;
    return std::nullopt;
}

// A window missing from this table is not refused: requireWindowView takes nullopt as "no View
// needed" and goes on to the menu box.
std::optional<RightsArea> viewRowOfWindow(const QString& windowName) {
    static const struct {
        const char* window;
        RightsArea row;
    } windows[] = {
        {"frmLoanMaster", RightsArea::LoanMaster},
        {"frmPlanMaster", RightsArea::LoanMaster},
        {"frmCase", RightsArea::CaseEntry},
        {"frmOldCase", RightsArea::CaseEntry},
        {"frmCaseRegister", RightsArea::CaseEntry},
        {"frmOldCaseRegister", RightsArea::CaseEntry},
        {"frmFixedPlan", RightsArea::CaseEntry},
        {"frmUsers", RightsArea::User},
        {"frmBankEntry", RightsArea::Bank},
        {"frmBankReconciliation", RightsArea::Bank},
        {"frmDrawReceipt", RightsArea::Receipt},
        {"frmLoanReceipt", RightsArea::Receipt},
        {"frmLoanEntry", RightsArea::Payment},
        {"frmWinnerEntry", RightsArea::Payment},
        {"frmTransferMonthlyDraw", RightsArea::Journal},
        {"frmAutoExpVoucher", RightsArea::Journal},
        {"frmAccounts", RightsArea::Accounts},
        {"frmAddressBook", RightsArea::Accounts},
        {"frmOpeningBalances", RightsArea::Accounts},
    };
    for (const auto& w : windows)
        if (windowName == QLatin1String(w.window))
            return w.row;
    return std::nullopt;
}

std::optional<WindowMenuBox> windowMenuBox(const QString& windowName) {
    static const struct {
        const char* window;
        MenuBox box;
        const char* tool;
    } windows[] = {
        {"frmOptions", MenuBox::Utilities, "Options"},
        {"frmAdditional", MenuBox::Utilities, "Additional Fields"},
        {"frmVoucherNumbering", MenuBox::Utilities, "Voucher Numbering"},
        {"frmDesign", MenuBox::Utilities, "Report Builder Tool"},
        {"frmResetFinancialYear", MenuBox::Utilities, "Reset Financial Year"},
        {"frmTraceAmountInLedger", MenuBox::Reports, "Trace Amount in Ledger"},
    };
    for (const auto& w : windows)
        if (windowName == QLatin1String(w.window))
            return WindowMenuBox{w.box, QString::fromUtf8(w.tool)};
    return std::nullopt;
}

bool requireWindowView(const QString& windowName) {
    // requireRight has already shown its message when it fails, so this returns at once; going on
    // to the menu box could show a second one.
    if (const std::optional<RightsArea> row = viewRowOfWindow(windowName); row && !requireRight(*row, Right::View))
        return false;
    const std::optional<WindowMenuBox> box = windowMenuBox(windowName);
    if (!box || canUseMenuBox(box->box))
        return true;
    Msg::exclamation(noMenuBoxRightText(box->box, box->tool));
    return false;
}

bool isSuperUserPosition(const QString& position) { return position == QLatin1String("SUPER USER"); }

UserRights::UserRights() {
    // m_allowed has no initializer of its own, so it must be filled here. read relies on this
    // start as well: it begins with everything allowed and only takes rights away.
    for (auto& row : m_allowed)
        row.fill(true);
}

UserRights UserRights::read(const QString& position) {
    UserRights rights;
    rights.m_superUser = isSuperUserPosition(position);
    // The rowid order matters to storedRow, which returns the first match when an Entry is stored
    // twice. The position is compared without letter case here, though isSuperUserPosition
    // compares it exactly.
    const QVector<QVariantMap> stored =
        rows(CompanyDb,
             QStringLiteral("SELECT Entry, Add1, Modify1, Delete1, View1, Print1 FROM UserProfile "
                            "WHERE upper(Position1) = upper(?) ORDER BY rowid"),
             {position});
    // The rows are kept before the super user is let out below, so his UserRights can hold rows
    // too, even though they do not touch his table.
    for (const QVariantMap& r : stored) {
        const auto text = [&r](const char* column) { return r.value(QString::fromUtf8(column)).toString(); };
        rights.m_rows.push_back(
            {text("Entry"), text("Add1"), text("Modify1"), text("Delete1"), text("View1"), text("Print1")});
    }
    if (rights.m_superUser)
        return rights;
    // Clearing the table covers just the nine areas. The menu entries have no place in it, so
    // m_noRow is what makes storedRow, and through it menuRow, refuse them as well.
    if (rights.m_rows.isEmpty()) {
        // A position no row names (one never given rights) is refused, never allowed by default.
        rights.m_noRow = true;
        for (auto& row : rights.m_allowed)
            row.fill(false);
        return rights;
    }
    for (const RightsRow& r : std::as_const(rights.m_rows)) {
        // An Entry that matches no area, such as "Utilities Menu", changes nothing here and is
        // answered later from m_rows. Two rows of one Entry are both applied, and since refuse can
        // only clear a right, their order does not matter.
        for (const RightsAreaDef& def : RightsAreas()) {
            if (r.Entry.compare(QLatin1String(def.entry), Qt::CaseInsensitive) != 0)
                continue;
            // Listed in the order of Right, because the loop index is cast straight to a Right.
            const QString* columns[kRightCount] = {&r.Add1, &r.Modify1, &r.Delete1, &r.View1, &r.Print1};
            for (int c = 0; c < kRightCount; ++c) {
                // For example, " y " allows, "" and "  " leave the right as it was, and "N" or "0"
                // refuses.
                const QString value = columns[c]->trimmed();
                if (!value.isEmpty() && value.compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0)
                    rights.refuse(def.row, static_cast<Right>(c));
            }
        }
    }
    return rights;
}

std::optional<RightsRow> UserRights::storedRow(const QString& entry) const {
    // The made-up row bears the Entry asked for, whatever it is, with "N" in all five columns, so
    // callers need no separate case for a position without rows.
    if (m_noRow) {
        const QString no = QStringLiteral("N");
        return RightsRow{entry, no, no, no, no, no};
    }
    for (const RightsRow& r : m_rows)
        if (r.Entry.compare(entry, Qt::CaseInsensitive) == 0)
            return r;
    return std::nullopt;
}

std::optional<bool> UserRights::menuRow(const QString& entry) const {
    const std::optional<RightsRow> row = storedRow(entry);
    if (!row)
        return std::nullopt;
    return row->View1 != QLatin1String("N");
}

bool UserRights::allows(RightsArea row, Right right) const {
    // There is no range check: both arguments must be real enumerators.
    return m_allowed[size_t(areaIndex(row))][size_t(rightIndex(right))];
}

void UserRights::refuse(RightsArea row, Right right) {
    m_allowed[size_t(areaIndex(row))][size_t(rightIndex(right))] = false;
}

QString noKindRightText(const QString& transactionType, Right right) {
    // Both values go into one arg call, which fills the markers in a single pass, so a kind that
    // itself contains "%2" is shown as it stands.
    return QStringLiteral("No rights row governs entries of the kind \"%1\": only the super user may %2 them. Ask "
                          "the administrator.")
        .arg(transactionType, rightName(right));
}

bool canKind(const QString& transactionType, Right right) {
    if (const std::optional<RightsArea> row = rightsAreaOfKind(transactionType))
        return can(*row, right);
    return login().isSuperUser();
}

bool requireKindRight(const QString& transactionType, Right right) {
    // A governed kind is refused by requireRight with the area's own text; the text about a
    // missing rights row is kept for kinds that rightsAreaOfKind does not know.
    if (const std::optional<RightsArea> row = rightsAreaOfKind(transactionType))
        return requireRight(*row, right);
    if (login().isSuperUser())
        return true;
    Msg::exclamation(noKindRightText(transactionType, right));
    return false;
}

QString noMenuBoxRightText(MenuBox box, const QString& tool) {
    return QStringLiteral("You do not have the right to use the %1: %2 is refused. Ask the administrator.")
        .arg(box == MenuBox::Utilities ? QStringLiteral("Utilities") : QStringLiteral("Reports"), tool);
}

QString noUtilitiesRightText(const QString& tool) { return noMenuBoxRightText(MenuBox::Utilities, tool); }

bool canUseMenuBox(MenuBox box) {
    // This has to come before the rows are asked, since a super user's stored rows are kept and
    // one with View1 "N" would otherwise shut him out.
    if (login().isSuperUser())
        return true;
    // The rows the login applied to the box's menu, in its order: the last one stored decides, as
    // it decides whether the menu shows; a box without a stored row leaves the menu and the right.
    const QStringList entries = box == MenuBox::Utilities
                                    ? QStringList{QStringLiteral("Utilities Menu")}
                                    : QStringList{QStringLiteral("Display Menu"), QStringLiteral("Reports Menu")};
    bool allowed = true;
    // Each stored row overwrites the answer before it. With "Display Menu" at "N" and "Reports
    // Menu" at "Y" the Reports box is allowed; with "Display Menu" at "N" and no "Reports Menu"
    // row it stays refused.
    for (const QString& entry : entries)
        if (const std::optional<bool> shown = login().Rights.menuRow(entry))
            allowed = *shown;
    return allowed;
}

bool canUseUtilities() { return canUseMenuBox(MenuBox::Utilities); }

bool requireUtilities(const QString& tool) {
    if (canUseUtilities())
        return true;
    Msg::exclamation(noUtilitiesRightText(tool));
    return false;
}

QString noRightText(RightsArea row, Right right) {
    return QStringLiteral("You do not have the right to %1 in %2. Ask the administrator.")
        .arg(rightName(right), rightsLabel(row));
}

// Answers from the table filled at login without a query, so it is cheap enough to ask before each
// action.
bool can(RightsArea row, Right right) { return login().Rights.allows(row, right); }

bool requireRight(RightsArea row, Right right) {
    if (can(row, right))
        return true;
    Msg::exclamation(noRightText(row, right));
    return false;
}

}  // namespace hv
