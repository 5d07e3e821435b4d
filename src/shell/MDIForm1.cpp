#include "shell/MDIForm1.h"
#include "diary/frmCalender.h"
#include "platform/Clock.h"

#include "app/AppEvents.h"
#include "app/BoxWidths.h"
#include "app/CompanyService.h"
#include "app/CompanyOptions.h"
#include "app/DataEvents.h"
#include "app/EntryGuard.h"
#include "app/FrontWindow.h"
#include "app/LoginState.h"
#include "app/Startup.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Process.h"
#include "platform/Msg.h"
#include "shell/MenuCaption.h"
#include "shell/RightsMenus.h"
#include "shell/TabStrip.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace hv {

namespace {

MDIForm1* g_main = nullptr;

QHash<QString, MDIForm1::Opener>& registry() {
    static QHash<QString, MDIForm1::Opener> openers;
    return openers;
}

constexpr int kShortcutCount = 24;

// The side-bar shortcut labels: caption, the menu item whose opener a click runs when the label
// has none of its own, and for the two portal labels the address opened in the browser. A caption
// that names a key names the shortcut of its item.
struct ShortcutDef {
    const char* caption;
    const char* item;
    const char* url;
};

const ShortcutDef kShortcuts[kShortcutCount] = {
    {"Color Theme", nullptr, nullptr},                          // 0
    {"Ctrl + A - Account", "mnuAccount", nullptr},              // 1
    {"Ctrl + P - Loan Master", "mnuLoanMaster", nullptr},       // 2
    {"New Case", "mnuNewCase", nullptr},                        // 3
    {"Case Register", "mnuNewCase", nullptr},                   // 4
    {"F5 - Quick Payment", "mnuQuickPayment", nullptr},         // 5
    {"F6 - Quick Receipt", "mnuQuickReceipt", nullptr},         // 6
    {"Ctrl + J - Journal Book", "mnuJournalRegister", nullptr}, // 7
    {"Ctrl + N - Bank Entry", "mnuBankEntry", nullptr},         // 8
    {"Ctrl + K - Cash Book", "mnuCashBook", nullptr},           // 9
    {"Ctrl + D - Day Book", "mnuDayBook", nullptr},             // 10
    {"Ctrl + I  - Interest Calc.", "mnuSimpleInterest", nullptr},  // 11
    {"Ctrl + Y  -  Outstanding", "mnuOutstanding", nullptr},    // 12
    {"Ctrl + U - Receipt Book", "mnuQuickReciptRegsiter", nullptr},  // 13
    {"Ctrl + T - Payment Book", "mnuQuickPaymentRegister", nullptr}, // 14
    {"Ctrl + E - Trail Balance", "mnuTrail", nullptr},          // 15
    {"Ctrl + B - EMI Col. Book", "mnuCollectionRegister", nullptr},  // 16
    {"", nullptr, nullptr},                                     // 17 (unused)
    {"", nullptr, nullptr},                                     // 18 (unused)
    {"Watch Youtube Video's", nullptr, nullptr},                // 19
    {"GST Portal", nullptr, "https://www.gst.gov.in/"},         // 20
    {"F11 - Calculator ", "mnuCalculator", nullptr},            // 21
    {"Feedback && Rating", nullptr, nullptr},                   // 22
    {"E-Way Bill Portal", nullptr, "https://ewaybillgst.gov.in/"},  // 23
};

// Close Company stands in the Masters menu and again in the Company menu, so that a position
// without the Masters menu can still close its company.
bool isCloseCompany(const QString& name) {
    return name == QLatin1String("mnuCloseCompany") || name == QLatin1String("mnuFileCloseCompany");
}

// Items that work without a registered opener.
bool isBuiltIn(const QString& name) { return isCloseCompany(name); }

// An error of ApplySideBarTheme: the number and description of its box.
struct ThemeError {
    int number;
    QString description;
};

// A stored colour part as a whole number; an empty or non-numeric text is an error, unless
// emptyAsZero.
int colourPart(const QVariant& value, bool emptyAsZero) {
    QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (text.isEmpty() && emptyAsZero)
        return 0;
    bool ok = false;
    double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw ThemeError{13, QStringLiteral("Type mismatch")};
    if (std::fabs(d) > 2147483647.0)
        throw ThemeError{6, QStringLiteral("Overflow")};
    long long n = std::llround(d);
    if (n < 0)
        throw ThemeError{5, QStringLiteral("Invalid procedure call or argument")};
    return int(std::min<long long>(n, 255));  // a part above 255 counts as 255
}

QColor colourOf(const QVariantMap& row, const char* r, const char* g, const char* b, bool emptyAsZero) {
    int red = colourPart(row.value(QString::fromUtf8(r)), emptyAsZero);
    int green = colourPart(row.value(QString::fromUtf8(g)), emptyAsZero);
    int blue = colourPart(row.value(QString::fromUtf8(b)), emptyAsZero);
    return QColor(red, green, blue);
}

void setBack(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setText(QLabel* l, const QColor& c, bool bold) {
    QPalette p = l->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::WindowText, c);
    // A disabled label (an item not built or not allowed) is drawn half-way to its background.
    const QColor back = p.color(QPalette::Window);
    p.setColor(QPalette::Disabled, QPalette::WindowText,
               QColor((c.red() + back.red()) / 2, (c.green() + back.green()) / 2, (c.blue() + back.blue()) / 2));
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// opener registry

MDIForm1* MDIForm1::instance() { return g_main; }

void MDIForm1::wire(const QString& name, Opener opener) {
    if (opener)
        registry().insert(name, std::move(opener));
    else
        registry().remove(name);
    if (g_main)
        g_main->refreshItems();
}

bool MDIForm1::isWired(const QString& name) { return registry().contains(name); }

MDIForm1::Opener MDIForm1::opener(const QString& name) { return registry().value(name); }

bool MDIForm1::runOpener(const QString& name) {
    auto it = registry().constFind(name);
    if (it == registry().constEnd())
        return false;
    Opener fn = it.value();  // a copy: the opener may re-wire
    fn();
    return true;
}

// ---------------------------------------------------------------------------------------------
// construction

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    static bool wired = false;
    if (!wired) {
        wired = true;
        WireMenus();
    }
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QApplication::applicationName());

    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    buildSideBar();
    outer->addWidget(PicSideBar);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    WindowBar = new TabStrip(central);
    WindowBar->setObjectName(QStringLiteral("WindowBar"));
    WindowBar->ActiveTabColor = QColor(0, 255, 255);  // &HFFFF00, the active window's mark
    connect(WindowBar, &TabStrip::ItemClick, this, &MDIForm1::windowTabClicked);
    right->addWidget(WindowBar);

    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    right->addWidget(mdiArea, 1);
    outer->addLayout(right, 1);
    setCentralWidget(central);

    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { styleWindowBar(); });

    buildMenus();

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("tmrClock"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MDIForm1::updateClock);
    m_clock->start();
    updateClock();

    AppEvents& ev = AppEvents::instance();
    connect(&ev, &AppEvents::loggedIn, this, &MDIForm1::LoggedIn);
    connect(&ev, &AppEvents::sideBarThemeChanged, this, &MDIForm1::ApplySideBarTheme);
    // Options saved (the monthly draw switched on or off): the menus follow at once.
    connect(&DataEvents::instance(), &DataEvents::optionsChanged, this, &MDIForm1::ApplyUserMenuRights);
    // A company left from company selection (another one is opened) ends the login as well.
    connect(&ev, &AppEvents::companyClosed, this, &MDIForm1::companyClosed);

    resize(1024, 700);
    g_main = this;
    WindowHost::setInstance(this);
    Msg::setParentWindow(this);
    Disale();
}

MDIForm1::~MDIForm1() {
    disconnect(mdiArea, nullptr, this, nullptr);
    // Closed frames waiting for deletion are no longer listed by the work area: all of them.
    for (QMdiSubWindow* sw : mdiArea->findChildren<QMdiSubWindow*>()) {
        disconnect(sw, nullptr, this, nullptr);
        if (sw->widget())
            disconnect(sw->widget(), nullptr, this, nullptr);
    }
    if (WindowHost::instance() == this)
        WindowHost::setInstance(nullptr);
    if (g_main == this)
        g_main = nullptr;
}

QMenu* MDIForm1::addMenu(const QString& name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m_menus.append(m);
    return m;
}

QAction* MDIForm1::addItem(QMenu* menu, const QString& name, const QString& caption, const QString& key) {
    MenuCaption parsed = SplitMenuCaption(caption);
    auto* a = new QAction(parsed.caption, menu);
    a->setObjectName(name);
    QString keyText = key.isEmpty() ? parsed.shortcutText : key;
    // The record: caption with its shortcut text after a blank, the picture and its mode.
    if (m_menuRecord.SetMenuID(int32_t(menu->actions().size() + 1), qint64(quintptr(menu)), false, true)) {
        m_menuRecord.setOriginalCaption(caption);
        m_menuRecord.setStatus(parsed.mode == 1 ? 4 : parsed.mode == 2 ? 8 : 0);
        m_menuRecord.setIcon(parsed.image);
        m_menuRecord.setCaption(keyText.isEmpty() ? parsed.caption : parsed.caption + QLatin1Char(' ') + keyText);
        m_menuRecord.setHotKeyPos(keyText.isEmpty() ? 0 : int(parsed.caption.size()) + 1);
    }
    if (parsed.image)
        a->setIcon(MenuImage(parsed.image));
    if (!keyText.isEmpty())
        a->setShortcut(QKeySequence::fromString(keyText));  // in force in every child window
    menu->addAction(a);
    m_items.insert(name, a);
    QMenu* top = menu;
    while (top && !m_menus.contains(top))
        top = qobject_cast<QMenu*>(top->parent());
    m_topMenu.insert(a, top);
    connect(a, &QAction::triggered, this, [this, name] {
        if (isCloseCompany(name))
            CloseCompany();
        else
            runOpener(name);
    });
    return a;
}

void MDIForm1::buildMenus() {
    auto sub = [this](QMenu* parent, const QString& name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m_items.insert(name, m->menuAction());
        m_topMenu.insert(m->menuAction(), parent);
        return m;
    };

    // Company
    File = addMenu(QStringLiteral("File"), QStringLiteral("&Company"));
    addItem(File, QStringLiteral("mnuSelectCompany"), QStringLiteral("&Select Company"));
    addItem(File, QStringLiteral("mnuCreateCompany"), QStringLiteral("C&reate Company"));
    addItem(File, QStringLiteral("mnuDeleteCompany"), QStringLiteral("&Delete Company"));
    addItem(File, QStringLiteral("mnuFileCloseCompany"), QStringLiteral("C&lose Company"));
    File->addSeparator();
    backup = addItem(File, QStringLiteral("backup"), QStringLiteral("{IMG:3}&Backup"));

    // Masters
    mnuAdministration = addMenu(QStringLiteral("mnuAdministration"), QStringLiteral("M&asters"));
    QMenu* m = mnuAdministration;
    addItem(m, QStringLiteral("mnuAccount"), QStringLiteral("Account"), QStringLiteral("Ctrl+A"));
    mnuAccountGroup = addItem(m, QStringLiteral("mnuAccountGroup"), QStringLiteral("{IMG:7}Account Group"));
    mnuOpeningBalances = addItem(m, QStringLiteral("mnuOpeningBalances"), QStringLiteral("Opening Balance Editor"));
    mnuLoanMaster = addItem(m, QStringLiteral("mnuLoanMaster"), QStringLiteral("Loan Master"), QStringLiteral("Ctrl+P"));
    mnuNarration = addItem(m, QStringLiteral("mnuNarration"), QStringLiteral("Std. Narration"));
    mnuDrawList = addItem(m, QStringLiteral("mnuDrawList"), QStringLiteral("&Draw Member List"), QStringLiteral("Ctrl+M"));
    addItem(m, QStringLiteral("mnuPlanMaster"), QStringLiteral("Fixed Plan Master"));
    addItem(m, QStringLiteral("mnuCompanyInfo"), QStringLiteral("Company Info."));
    m->addSeparator();
    mnuUserProfile = addItem(m, QStringLiteral("mnuUserProfile"), QStringLiteral("User"));
    m->addSeparator();
    mnuCloseCompany = addItem(m, QStringLiteral("mnuCloseCompany"), QStringLiteral("Close Company"));

    // Entries
    mnuTransaction = addMenu(QStringLiteral("mnuTransaction"), QStringLiteral("En&tries"));
    m = mnuTransaction;
    QMenu* fin = sub(m, QStringLiteral("mnuFinancialAccounting"), QStringLiteral("Finanacial &Accounting"));
    addItem(fin, QStringLiteral("mnuPayment"), QStringLiteral("Payment"));
    addItem(fin, QStringLiteral("mnuReceipt"), QStringLiteral("Receipt"));
    addItem(fin, QStringLiteral("mnuContra"), QStringLiteral("&Contra"));
    addItem(fin, QStringLiteral("mnuJournal"), QStringLiteral("&Journal"), QStringLiteral("F7"));
    addItem(m, QStringLiteral("mnuQuickPayment"), QStringLiteral("Quick Payment"), QStringLiteral("F5"));
    addItem(m, QStringLiteral("mnuQuickReceipt"), QStringLiteral("Quick Receipt"), QStringLiteral("F6"));
    mnuBankEntry = addItem(m, QStringLiteral("mnuBankEntry"), QStringLiteral("&Bank Entry"), QStringLiteral("Ctrl+N"));
    mnuDrawReceipt = addItem(m, QStringLiteral("mnuDrawReceipt"), QStringLiteral("&Draw Receipt"), QStringLiteral("Ctrl+R"));
    m->addSeparator();
    addItem(m, QStringLiteral("mnuNewCase"), QStringLiteral("&New Case"));
    addItem(m, QStringLiteral("mnuOldCase"), QStringLiteral("{IMG:51}&Old Case"), QStringLiteral("Ctrl+O"));
    addItem(m, QStringLiteral("mnuLoanEntry"), QStringLiteral("&Loan Entry"));
    addItem(m, QStringLiteral("mnuLoanReceipt"), QStringLiteral("Loan Receipt"));
    addItem(m, QStringLiteral("mnuFixedPlan"), QStringLiteral("Fixed Plan"));

    // Display
    mnuDisplay = addMenu(QStringLiteral("mnuDisplay"), QStringLiteral("&Display"));
    m = mnuDisplay;
    QMenu* books = sub(m, QStringLiteral("mnuAccountBooks"), QStringLiteral("&Account Books"));
    addItem(books, QStringLiteral("mnuPaymentRegister"), QStringLiteral("Payment Register"));
    addItem(books, QStringLiteral("mnuReceiptRegister"), QStringLiteral("Receipt Register"));
    addItem(books, QStringLiteral("mnuJournalRegister"), QStringLiteral("Journal Register"), QStringLiteral("Ctrl+J"));
    addItem(books, QStringLiteral("mnuContraRegister"), QStringLiteral("Contra Register"));
    addItem(m, QStringLiteral("mnuLogBook"), QStringLiteral("L&og Book"), QStringLiteral("Ctrl+L"));
    addItem(m, QStringLiteral("mnuDayBook"), QStringLiteral("Day Book"), QStringLiteral("Ctrl+D"));
    addItem(m, QStringLiteral("mnuCashBookSummary"), QStringLiteral("Cash Book Summary"));
    addItem(m, QStringLiteral("mnuDayBookDetailed"), QStringLiteral("Day Book Cum Cash Book"));
    // (its "B" is the balance sheet's: C for cash)
    addItem(m, QStringLiteral("mnuCashBook"), QStringLiteral("&Cash/Bank Book"), QStringLiteral("Ctrl+K"));
    m->addSeparator();
    mnuTrail = addItem(m, QStringLiteral("mnuTrail"), QStringLiteral("Trial Balance"), QStringLiteral("Ctrl+E"));
    mnuFinal = {addItem(m, QStringLiteral("mnuFinal_0"), QStringLiteral("&Balance Sheet")),
                addItem(m, QStringLiteral("mnuFinal_1"), QStringLiteral("&Profit && Loss")),
                addItem(m, QStringLiteral("mnuFinal_2"), QStringLiteral("&Trading Account"))};
    m->addSeparator();
    mnuCollectionRegister = addItem(m, QStringLiteral("mnuCollectionRegister"), QStringLiteral("EMI Collection Book"),
                                    QStringLiteral("Ctrl+B"));
    mnuEMICustomerWise = addItem(m, QStringLiteral("mnuEMICustomerWise"), QStringLiteral("EMI Customer Vs. Summary"));
    mnuAutoCollectionReport = addItem(m, QStringLiteral("mnuAutoCollectionReport"), QStringLiteral("Auto Collection Report"));
    mnuEMIReceiptRegister = addItem(m, QStringLiteral("mnuEMIReceiptRegister"), QStringLiteral("EMI Receipt Register"));
    mnuDuesList = addItem(m, QStringLiteral("mnuDuesList"), QStringLiteral("Dues List"));
    mnuCaseReport = addItem(m, QStringLiteral("mnuCaseReport"), QStringLiteral("Case Report"));
    mnuCaseWiseEMISummary = addItem(m, QStringLiteral("mnuCaseWiseEMISummary"), QStringLiteral("Case Summary"));
    mnuCaseLedger = addItem(m, QStringLiteral("mnuCaseLedger"), QStringLiteral("Case Ledger"));
    m->addSeparator();
    mnuQuickPaymentRegister = addItem(m, QStringLiteral("mnuQuickPaymentRegister"), QStringLiteral("Quick Payment Register"),
                                      QStringLiteral("Ctrl+T"));
    mnuQuickReciptRegsiter = addItem(m, QStringLiteral("mnuQuickReciptRegsiter"), QStringLiteral("Quick Receipt Register"),
                                     QStringLiteral("Ctrl+U"));
    mnuDrawReceiptRegister = addItem(m, QStringLiteral("mnuDrawReceiptRegister"), QStringLiteral("Draw Receipt Register"),
                                     QStringLiteral("Ctrl+V"));
    mnuBankEntryRegsiter = addItem(m, QStringLiteral("mnuBankEntryRegsiter"), QStringLiteral("Bank Entry Register"),
                                   QStringLiteral("Ctrl+H"));
    mnuSubLedger = addItem(m, QStringLiteral("mnuSubLedger"), QStringLiteral("Sub Ledger"));
    m->addSeparator();
    addItem(m, QStringLiteral("mnuLoanLedger"), QStringLiteral("&Loan Ledger"));
    addItem(m, QStringLiteral("mnuSimpleInterest"), QStringLiteral("Simple Interest Calculation"), QStringLiteral("Ctrl+I"));
    addItem(m, QStringLiteral("mnuDepriciation"), QStringLiteral("Depriciation Chart"));
    addItem(m, QStringLiteral("mnuOutstanding"), QStringLiteral("Outstanding Analysis"), QStringLiteral("Ctrl+Y"));
    addItem(m, QStringLiteral("mnuGroupLedger"), QStringLiteral("&Group Ledger"));
    addItem(m, QStringLiteral("mnuContinuousLedger"), QStringLiteral("Continuous Ledger"));
    // (its "O" is the log book's: V)
    addItem(m, QStringLiteral("mnuOverAllBalanceReport"), QStringLiteral("O&ver-All Balance Report"));

    // Utilities
    mnuUtilities = addMenu(QStringLiteral("mnuUtilities"), QStringLiteral("&Utilities"));
    m = mnuUtilities;
    mnuCalculator = addItem(m, QStringLiteral("mnuCalculator"), QStringLiteral("{IMG:8}&Calculator"), QStringLiteral("F11"));
    mnuReportBuilderTool = addItem(m, QStringLiteral("mnuReportBuilderTool"), QStringLiteral("Report Builder Tool"));
    mnuOptions = addItem(m, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    mnuAdditionalFields = addItem(m, QStringLiteral("mnuAdditionalFields"), QStringLiteral("Additional Fields"));
    mnuVoucherNumbering = addItem(m, QStringLiteral("mnuVoucherNumbering"), QStringLiteral("Voucher Numbering"));
    m->addSeparator();
    mnuPostMonthlyDraw = addItem(m, QStringLiteral("mnuPostMonthlyDraw"), QStringLiteral("&Post Monthly Draw"));
    mnuWinnerEntry = addItem(m, QStringLiteral("mnuWinnerEntry"), QStringLiteral("&Monthly Winner Entry"));
    mnuBlankDrawNo = addItem(m, QStringLiteral("mnuBlankDrawNo"), QStringLiteral("Blank Draw No.'s"));
    m->addSeparator();
    // The bank reconciliation, the amount trace and the automatic expense vouchers (no key of their own)
    addItem(m, QStringLiteral("mnuBankReconciliation"), QStringLiteral("Bank Reconciliation"));
    addItem(m, QStringLiteral("mnuTraceAmountInLedger"), QStringLiteral("Trace Amount in Ledger"));
    addItem(m, QStringLiteral("mnuAutoExpVoucher"), QStringLiteral("Auto Exp. Voucher"));
    m->addSeparator();
    mnuReminders = addItem(m, QStringLiteral("mnuReminders"), QStringLiteral("Reminders"), QStringLiteral("Ctrl+Shift+F8"));
    mnuSchedular = addItem(m, QStringLiteral("mnuSchedular"), QStringLiteral("Schedular"), QStringLiteral("Ctrl+F8"));
    m->addSeparator();
    mnuResetFinancialYear = addItem(m, QStringLiteral("mnuResetFinancialYear"), QStringLiteral("Reset Financial Year"));

    // Help
    mnuHelp = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    m = mnuHelp;
    mnusmstemplate = addItem(m, QStringLiteral("mnusmstemplate"), QStringLiteral("SMS Templates"));
    mnuTimeLine = addItem(m, QStringLiteral("mnuTimeLine"), QStringLiteral("Timeline"));
    addItem(m, QStringLiteral("mnuImportReceipts"), QStringLiteral("Import Receipts From Mobile App"));
    addItem(m, QStringLiteral("mnuWhatsNew"), QStringLiteral("See Whats New Updates"));
    mnuremive = addItem(m, QStringLiteral("mnuremive"), QStringLiteral("{IMG:21}Remove Null"));
}

void MDIForm1::buildSideBar() {
    PicSideBar = new QFrame(this);
    PicSideBar->setObjectName(QStringLiteral("PicSideBar"));
    PicSideBar->setFrameShape(QFrame::StyledPanel);
    PicSideBar->setFixedWidth(170);
    auto* col = new QVBoxLayout(PicSideBar);
    col->setContentsMargins(6, 6, 6, 6);
    col->setSpacing(4);

    lbl1 = new QLabel(QStringLiteral("Shortcut Keys"), PicSideBar);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignCenter);
    QFont hf = lbl1->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() + 1);
    lbl1->setFont(hf);
    col->addWidget(lbl1);

    lblTime = new QLabel(PicSideBar);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAlignment(Qt::AlignCenter);
    col->addWidget(lblTime);
    col->addSpacing(6);

    for (int i = 0; i < kShortcutCount; ++i) {
        // The captions are stored as written ("&&" for one "&"); a label shows the "&" once.
        QString caption = QString::fromUtf8(kShortcuts[i].caption);
        auto* l = new QLabel(QString(caption).replace(QLatin1String("&&"), QLatin1String("&")), PicSideBar);
        l->setObjectName(QStringLiteral("lblShortcut_%1").arg(i));
        l->setProperty("caption", caption);
        l->setCursor(Qt::PointingHandCursor);
        l->setVisible(!caption.isEmpty());
        l->installEventFilter(this);
        col->addWidget(l);
        lblShortcut.append(l);
    }
    col->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// items: enabled while their menu is on, they are shown and something opens them

QMenu* MDIForm1::topMenuOf(QAction* a) const { return m_topMenu.value(a, nullptr); }

QAction* MDIForm1::item(const QString& name) const {
    if (QAction* a = m_items.value(name, nullptr))
        return a;
    for (QMenu* m : m_menus)
        if (m->objectName() == name)
            return m->menuAction();
    return nullptr;
}

bool MDIForm1::permitted(QAction* a) const {
    // A hidden or disabled menu takes its items with it.
    QMenu* top = topMenuOf(a);
    return top && top->menuAction()->isEnabled() && top->menuAction()->isVisible() && a->isVisible();
}

void MDIForm1::refreshItems() {
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        QAction* a = it.value();
        bool available = a->menu() != nullptr || isWired(it.key()) || isBuiltIn(it.key());
        // The Company menu is on without a company too: its Close Company only while one is open.
        if (isCloseCompany(it.key()))
            available = m_companyOpen;
        a->setEnabled(permitted(a) && available);
    }
    // A label of an item not built or not allowed looks disabled, as the item does.
    for (int i = 0; i < lblShortcut.size(); ++i) {
        const bool works = shortcutWorks(i);
        lblShortcut[i]->setCursor(works ? Qt::PointingHandCursor : Qt::ArrowCursor);
        lblShortcut[i]->setEnabled(works);
    }
}

// ---------------------------------------------------------------------------------------------
// no-company state, login, rights

void MDIForm1::Disale() {
    m_companyOpen = false;
    for (QMenu* m : {mnuAdministration, mnuTransaction, mnuDisplay, mnuUtilities, mnuHelp})
        m->menuAction()->setEnabled(false);
    File->menuAction()->setVisible(true);
    File->menuAction()->setEnabled(true);
    PicSideBar->hide();
    refreshItems();
}

void MDIForm1::LoggedIn() {
    // Nothing of the previous session stays open; the login window closes itself.
    closeChildWindows(QStringLiteral("frmLogin"));
    m_companyOpen = true;
    for (QMenu* m : m_menus)
        m->menuAction()->setEnabled(true);
    updateCaption();
    ApplyUserMenuRights();
    // The home panel applies the side-bar colours when it loads; until it exists the login does.
    ApplySideBarTheme();
    // Last step of the login: the home panel behind every window.
    runOpener(QStringLiteral("frmCalender"));
}

void MDIForm1::ApplyUserMenuRights() {
    const LoginState& s = login();
    // Login defaults first, so that nothing of an earlier login's rights stays.
    for (QMenu* m : m_menus)
        m->menuAction()->setVisible(true);
    for (QAction* a : std::as_const(m_items))
        a->setVisible(true);
    mnuUserProfile->setVisible(s.isSuperUser());

    // Without options (no row, or none readable) the side bar stays hidden and the draw items with it.
    const CompanyOptions& options = companyOptions();
    PicSideBar->setVisible(options.sideBarSwitch.trimmed() == QLatin1String("N"));
    bool drawScheme = options.drawScheme.toDouble() != 0.0;
    for (QAction* a : {mnuDrawList, mnuDrawReceipt, mnuDrawReceiptRegister, mnuWinnerEntry, mnuPostMonthlyDraw})
        a->setVisible(drawScheme);

    // Menu rights of the position as its login read them (see RightsMenus.h for the rows and what
    // each reaches): applied again, they are the same, whatever the file holds now.
    const QVector<MenuRight> rights = UserMenuRights(s.Rights);
    for (const MenuRight& r : rights)
        if (QAction* a = item(r.name))
            a->setVisible(r.visible);
    refreshItems();
}

void MDIForm1::ApplySideBarTheme() {
    try {
        QVariantMap path;
        try {
            path = firstRow(CompanyListDb, QStringLiteral("SELECT * FROM Path LIMIT 1"));
        } catch (const DbError& e) {
            throw ThemeError{e.number(), e.message()};
        }
        QVariant on11 = path.value(QStringLiteral("ON11"));
        bool own = !on11.isNull() && !on11.toString().trimmed().isEmpty() && on11.toDouble() == 1.0;
        if (!own) {
            const QColor back(243, 240, 240);  // &HF0F0F3
            for (QWidget* w : {static_cast<QWidget*>(PicSideBar), static_cast<QWidget*>(lbl1),
                               static_cast<QWidget*>(lblTime)})
                setBack(w, back);
            for (int i = 0; i < lblShortcut.size(); ++i) {
                bool second = i == 0 || i == 20 || i == 22 || i == 23;
                setText(lblShortcut[i], second ? QColor(0, 64, 128) /* &H804000 */ : QColor(Qt::black), false);
            }
            return;
        }
        QColor back = colourOf(path, "OM10", "OM11", "OM12", false);
        for (QWidget* w : {static_cast<QWidget*>(PicSideBar), static_cast<QWidget*>(lbl1),
                           static_cast<QWidget*>(lblTime)})
            setBack(w, back);
        QColor text = colourOf(path, "OM13", "OM14", "OM15", true);
        bool bold = path.value(QStringLiteral("ON10")).toDouble() == 1.0;
        for (QLabel* l : std::as_const(lblShortcut))
            setText(l, text, bold);
    } catch (const ThemeError& e) {
        Msg::error(e.number, e.description);
    }
}

void MDIForm1::ShowUsersWindow() { runOpener(QStringLiteral("frmUsers")); }

void MDIForm1::updateCaption() {
    const LoginState& s = login();
    QString caption = QApplication::applicationName();
    if (s.loggedIn)
        caption = QStringLiteral("%1 %2 - %3, %4 - %5 - %6 [%7]")
                      .arg(caption, QStringLiteral(HALVANE_VERSION), s.CurrentCompanyName, s.CurrentCompanyCity,
                           s.FyDisplayText(), s.CurrentUserName, s.CurrentUserPosition);
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void MDIForm1::companyClosed() {
    Disale();
    updateCaption();
}

void MDIForm1::closeChildWindows(const QString& except) {
    // Newest first, so that a window hands back to the one that opened it while that is still open.
    const QList<QMdiSubWindow*> frames = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        QMdiSubWindow* sw = *it;
        if (sw->widget() && sw->widget()->objectName() == except)
            continue;
        sw->close();
    }
}

// ---------------------------------------------------------------------------------------------
// Close Company and closing the program

void MDIForm1::CloseCompany() {
    // An entry window holding an unsaved entry asks first; a No keeps the company open.
    QList<QWidget*> open = childWindows();
    std::reverse(open.begin(), open.end());
    if (!EntryGuard::mayCloseAll(open))
        return;
    try {
        RecordLogOut();
    } catch (const std::exception& e) {
        // The company stays open and logged in: the failure is reported instead of ignored.
        for (QWidget* w : open)
            if (EntryGuard* guard = EntryGuard::of(w))
                guard->cancelAllowance();
        Msg::error(e);
        return;
    }
    // Only processes this program started itself are ended.
    KillProcessByName(QStringLiteral("DLL Performance.exe"));
    // The windows of this session close with it.
    closeChildWindows();

    // The closing backup window; its Close shows company selection.
    bool backupShown = runOpener(QStringLiteral("frmAutoBackup"));
    Disale();
    File->menuAction()->setVisible(true);
    login().loggedIn = false;
    emit AppEvents::instance().companyClosed();
    if (!backupShown)
        emit AppEvents::instance().showCompanySelection();
}

bool MDIForm1::closeSessionWindows(const QStringList& except) {
    QList<QWidget*> open;
    for (QWidget* w : childWindows())
        if (!except.contains(w->objectName()))
            open.prepend(w);  // newest first
    if (!EntryGuard::mayCloseAll(open))
        return false;
    for (QWidget* w : open)
        if (QMdiSubWindow* sw = subWindowOf(w))
            sw->close();
    return true;
}

bool MDIForm1::canClose() const {
    for (int i = m_openOrder.size() - 1; i >= 0; --i) {
        QWidget* w = m_openOrder.at(i);
        if (w && subWindowOf(w))
            return w->objectName() == QLatin1String("frmCompanyList");
    }
    return false;
}

void MDIForm1::closeProgram() {
    m_forceClose = true;
    close();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    if (m_forceClose || canClose()) {
        event->accept();
        return;
    }
    event->ignore();
    // Refused: the home panel, then the closing backup window; the menus stay as they are.
    runOpener(QStringLiteral("frmCalender"));
    if (!runOpener(QStringLiteral("frmAutoBackup")))
        emit AppEvents::instance().showCompanySelection();
}

// ---------------------------------------------------------------------------------------------
// side bar, clock

void MDIForm1::updateClock() {
    lblTime->setText(QStringLiteral("Time : ") + formatTime12(clockTime()));
    // Company details saved meanwhile (name, city) reach the caption with the next tick.
    updateCaption();
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        int index = lblShortcut.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0 && me->button() == Qt::LeftButton) {
            shortcutClicked(index);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MDIForm1::shortcutWorks(int index) const {
    const ShortcutDef& def = kShortcuts[index];
    if (def.url)
        return true;
    const QString own = QStringLiteral("lblShortcut_%1").arg(index);
    if (!def.item)
        return isWired(own);
    // A label that stands for a menu item has that item's rights: it works only while the user
    // could choose the item from its menu.
    const QString name = QString::fromUtf8(def.item);
    QAction* a = item(name);
    return a && permitted(a) && (isWired(own) || isWired(name));
}

void MDIForm1::shortcutClicked(int index) {
    if (!shortcutWorks(index))
        return;
    const ShortcutDef& def = kShortcuts[index];
    if (def.url) {
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(def.url)));
        return;
    }
    if (runOpener(QStringLiteral("lblShortcut_%1").arg(index)))
        return;
    if (def.item)
        runOpener(QString::fromUtf8(def.item));
}

// ---------------------------------------------------------------------------------------------
// child windows and the window bar

namespace {
// Brings back the window a child window was opened from (the one in front as it opened) when the
// child closes while it is in front, if that window is still open. Left alone, the work area would
// bring forward whichever window the focus passes to next, by the order the windows were made.
class MdiReturnToOpener : public QObject {
public:
    MdiReturnToOpener(QMdiSubWindow* frame, QWidget* opener) : QObject(frame), m_frame(frame), m_opener(opener) {
        frame->installEventFilter(this);
        if (frame->widget())
            frame->widget()->installEventFilter(this);
    }
    ~MdiReturnToOpener() override {
        if (m_closedInFront && m_opener)
            activateSoon(m_opener);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:  // the frame's own close: it is still the active one here
        case QEvent::Hide:   // the window closing itself
            if (m_frame && m_frame->mdiArea() && m_frame->mdiArea()->activeSubWindow() == m_frame) {
                m_closedInFront = true;
                // A close the window refused leaves it shown: then it did not close.
                QTimer::singleShot(0, this, [this] {
                    if (m_frame && m_frame->isVisible() && m_frame->widget() && m_frame->widget()->isVisible())
                        m_closedInFront = false;
                });
            }
            break;
        case QEvent::Show:
            m_closedInFront = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QWidget> m_opener;
    bool m_closedInFront = false;
};
}  // namespace

namespace {
// True when layout places w, directly or in a layout of its own.
bool mdiLayoutPlaces(const QLayout* layout, const QWidget* w) {
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || mdiLayoutPlaces(item->layout(), w))
            return true;
    }
    return false;
}

// True when the window shows a list that its layouts let grow taller (every widget from the list
// up to the window placed by its parent's layout): the window then opens as tall as the work area,
// the list taking the room its form leaves.
bool mdiListTakesTheRoomLeft(const QWidget* window) {
    if (!window->layout())
        return false;
    for (const QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
        if (!list->isVisibleTo(window) || !(list->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag) ||
            list->maximumHeight() < QWIDGETSIZE_MAX)
            continue;
        bool placed = true;
        for (const QWidget* w = list; placed && w != window; w = w->parentWidget())
            placed = w->parentWidget() && mdiLayoutPlaces(w->parentWidget()->layout(), w);
        if (placed)
            return true;
    }
    return false;
}
}  // namespace

void MDIForm1::showChild(QWidget* w) {
    // No box narrower than its longest value, unless that would take the window past the width it
    // opens at (its own, within the work area); a window given less room than its content scrolls.
    int room = clientSize().width() - 2 * mdiArea->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    if (w->testAttribute(Qt::WA_Resized))
        room = std::min(room, w->width());
    fitBoxesToValues(w, room);
    QSize want = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    // A window designed smaller than its content needs opens as large as that, where the work
    // area has the room.
    if (want.isValid() && w->layout())
        want = want.expandedTo(w->layout()->totalMinimumSize());
    const bool listTakesTheRoomLeft = mdiListTakesTheRoomLeft(w);
    hostInScrollArea(w);
    QWidget* opener = frontWindow();
    QMdiSubWindow* sw = mdiArea->addSubWindow(w);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    if (opener)
        new MdiReturnToOpener(sw, opener);
    m_openOrder.append(w);
    subWindowAdded(sw);
    sw->show();
    if (want.isValid()) {
        // The frame, title bar included, stays within the work area: a window designed larger
        // is given the work area (its layout fits it in, its long lists scroll).
        QSize frame = sw->size() - w->size();
        // A list the form lets grow takes the room the work area has below the form.
        if (listTakesTheRoomLeft)
            want.setHeight(std::max(want.height(), clientSize().height() - frame.height()));
        // Too tall for the work area, it scrolls up and down: its scroll bar takes width the
        // content is then given beside it, where there is the room.
        if (want.height() + frame.height() > clientSize().height())
            want.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        sw->resize((want + frame).boundedTo(clientSize()));
    }
    sw->move(0, 0);
    mdiArea->setActiveSubWindow(sw);
    styleWindowBar();
}

QWidget* MDIForm1::findChildWindow(const QString& name) const {
    for (QWidget* w : childWindows())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

namespace {
// A closed window is hidden at once and deleted a moment later: it no longer counts. A minimised
// frame hides its window too, but that one is still open.
bool isOpenFrame(const QMdiSubWindow* sw) {
    const QWidget* w = sw->widget();
    return w && !sw->isHidden() && (!w->isHidden() || sw->isMinimized());
}
}  // namespace

QMdiSubWindow* MDIForm1::subWindowOf(QWidget* w) const {
    for (QMdiSubWindow* sw : mdiArea->subWindowList())
        if (sw->widget() == w && isOpenFrame(sw))
            return sw;
    return nullptr;
}

void MDIForm1::activate(QWidget* w) {
    QMdiSubWindow* sw = subWindowOf(w);
    if (!sw) {
        w->show();
        w->raise();
        return;
    }
    if (sw->isMinimized())
        sw->showNormal();
    sw->show();
    w->show();
    mdiArea->setActiveSubWindow(sw);
    sw->raise();
    styleWindowBar();
}

// The work area without the scroll bars that a window reaching past it brings, and above the
// home panel's status line along its foot, which stays in view under every window.
QSize MDIForm1::clientSize() const {
    QSize area = mdiArea->contentsRect().size();
    const frmCalender* home = frmCalender::instance();
    if (home && home->isVisible() && home->parentWidget() == mdiArea->viewport())
        area.rheight() -= home->statusLineHeight();
    return area;
}

void MDIForm1::fitToWorkArea(QWidget* w) {
    QMdiSubWindow* sw = subWindowOf(w);
    if (!sw)
        return;
    if (sw->isMinimized() || sw->isMaximized())
        sw->showNormal();
    centralWidget()->layout()->activate();
    // The frame, title bar included, lies inside the work area.
    sw->setGeometry(QRect(QPoint(0, 0), clientSize()));
}

QList<QWidget*> MDIForm1::childWindows() const {
    QList<QWidget*> out;
    for (QMdiSubWindow* sw : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (isOpenFrame(sw))
            out.append(sw->widget());
    return out;
}

void MDIForm1::subWindowAdded(QMdiSubWindow* sw) {
    QWidget* w = sw->widget();
    // The tab's key: the window's name, numbered when a window of that name is already open.
    QString key = w->objectName();
    for (int n = 2; key.isEmpty() || WindowBar->IsExists(key); ++n)
        key = w->objectName() + QLatin1Char('#') + QString::number(n);
    auto* watcher = new MDIChildWindow(WindowBar, key, sw);
    watcher->Attach(w, 0);
    m_barKeys.insert(sw, key);
    WindowBar->AddItem(key, w->windowTitle());
    QPointer<QMdiSubWindow> guard(sw);
    connect(sw, &QObject::destroyed, this, &MDIForm1::subWindowGone);
    // A window that closes itself takes its frame with it.
    connect(w, &QObject::destroyed, this, [this, guard] {
        if (!guard)
            return;
        subWindowGone(guard.data());
        guard->close();
    });
}

void MDIForm1::subWindowGone(QObject* sw) {
    if (m_barKeys.contains(sw))
        WindowBar->DeleteItem(m_barKeys.take(sw));
    QTimer::singleShot(0, this, &MDIForm1::styleWindowBar);
}

// The active window's tab is the marked one.
void MDIForm1::styleWindowBar() {
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (active && m_barKeys.contains(active))
        WindowBar->ActivateItem(m_barKeys.value(active));
}

// A left click on a tab brings its window to the front (the strip has marked the tab already).
void MDIForm1::windowTabClicked(const QString& key, const QString&, int button) {
    if (button != TabStrip::LeftButton)
        return;
    for (auto it = m_barKeys.constBegin(); it != m_barKeys.constEnd(); ++it)
        if (it.value() == key) {
            auto* sw = qobject_cast<QMdiSubWindow*>(it.key());
            if (sw && sw->widget())
                activate(sw->widget());
            return;
        }
}

void connectProgramEvents(MDIForm1& main) {
    AppEvents& events = AppEvents::instance();
    QObject::connect(&events, &AppEvents::showCompanySelection, &main, [&main] {
        if (!main.isVisible())
            main.showMaximized();
        ShowCompanySelection();
    });
    QObject::connect(&events, &AppEvents::quitRequested, &main, [&main] { main.closeProgram(); });
}

}  // namespace hv
