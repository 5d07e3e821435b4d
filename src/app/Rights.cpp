#include "app/Rights.h"

#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Msg.h"

namespace hv {

namespace {

int areaIndex(RightsArea row) { return static_cast<int>(row); }
int rightIndex(Right right) { return static_cast<int>(right); }

const char* const kRightNames[kRightCount] = {"Add", "Modify", "Delete", "View", "Print"};

}  // namespace

const std::array<RightsAreaDef, kRightsAreaCount>& RightsAreas() {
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
    for (auto& row : m_allowed)
        row.fill(true);
}

UserRights UserRights::read(const QString& position) {
    UserRights rights;
    if (isSuperUserPosition(position))
        return rights;
    const QVector<QVariantMap> stored =
        rows(CompanyDb,
             QStringLiteral("SELECT Entry, Add1, Modify1, Delete1, View1, Print1 FROM UserProfile "
                            "WHERE upper(Position1) = upper(?)"),
             {position});
    for (const QVariantMap& r : stored) {
        const QString entry = r.value(QStringLiteral("Entry")).toString();
        for (const RightsAreaDef& def : RightsAreas()) {
            if (entry.compare(QLatin1String(def.entry), Qt::CaseInsensitive) != 0)
                continue;
            for (int c = 0; c < kRightCount; ++c) {
                const Right right = static_cast<Right>(c);
                const QString value = r.value(rightColumn(right)).toString().trimmed();
                if (!value.isEmpty() && value.compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0)
                    rights.refuse(def.row, right);
            }
        }
    }
    return rights;
}

bool UserRights::allows(RightsArea row, Right right) const {
    return m_allowed[size_t(areaIndex(row))][size_t(rightIndex(right))];
}

void UserRights::refuse(RightsArea row, Right right) {
    m_allowed[size_t(areaIndex(row))][size_t(rightIndex(right))] = false;
}

QString noKindRightText(const QString& transactionType, Right right) {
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
    if (login().isSuperUser())
        return true;
    if (!Db::isOpen(QString::fromUtf8(CompanyDb)))
        return true;
    // The rows the login applies to the box's menu, in its order: the last one stored decides, as
    // it decides whether the menu shows; a box without a stored row leaves the menu and the right.
    const QStringList entries = box == MenuBox::Utilities
                                    ? QStringList{QStringLiteral("Utilities Menu")}
                                    : QStringList{QStringLiteral("Display Menu"), QStringLiteral("Reports Menu")};
    bool allowed = true;
    for (const QString& entry : entries)
        if (const std::optional<bool> shown = storedMenuRow(entry, login().CurrentUserPosition))
            allowed = *shown;
    return allowed;
}

std::optional<bool> storedMenuRow(const QString& entry, const QString& position) {
    const QVariantMap row = firstRow(
        CompanyDb,
        QStringLiteral("SELECT View1 FROM UserProfile WHERE Entry = ? AND upper(Position1) = upper(?) ORDER BY rowid"),
        {entry, position});
    if (row.isEmpty())
        return std::nullopt;
    return row.value(QStringLiteral("View1")).toString() != QLatin1String("N");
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

bool can(RightsArea row, Right right) { return login().Rights.allows(row, right); }

bool requireRight(RightsArea row, Right right) {
    if (can(row, right))
        return true;
    Msg::exclamation(noRightText(row, right));
    return false;
}

}  // namespace hv
