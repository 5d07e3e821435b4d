#pragma once
// "SCHEDULER": the pending reminders of one month in a grid of six weeks of seven days, Sunday
// first. Each day cell shows its day number and the subject and notes of the day's pending
// reminders; a click on a filled cell shows its whole text in a pop-up for about six seconds.
// Indexed controls are member lists with objectNames "<name>_<index>" (picSun_0 … txtSat_5).
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTimer;

namespace hv {

class frmCalMnth : public QWidget {
    Q_OBJECT
public:
    explicit frmCalMnth(QWidget* parent = nullptr);

    // The procedures of the grid.
    void EmptyDateValues();
    void CreateCalendar();
    void HighlightCalendarDates();
    void LoadAppointments();
    void AddToDayCell(const QDate& date, const QString& text);
    // Every time the window comes to the front: the grid of the remembered month and year.
    void activation();
    // A click on the text of a day cell (row 0..5, column 0 Sunday .. 6 Saturday).
    void cellClicked(int row, int column);
    // One tick of the pop-up's timer.
    void Timer1_Timer();

    QString SelectedMonth;
    int SelectedYear = 0;
    QDate OpenedOn;

    QFrame* picBanner = nullptr;
    QLabel* lblBanner = nullptr;
    QVector<QLabel*> Label2;  // " View month:", "Year:"
    QComboBox* cboMonth = nullptr;
    QComboBox* cboYear = nullptr;
    QLabel* Image1 = nullptr;
    QTabBar* tbsMain = nullptr;
    QLabel* lblCalHdr = nullptr;
    QVector<QLabel*> lblWkDay;
    // By column (0 Sunday .. 6 Saturday), then by row 0..5.
    QVector<QVector<QFrame*>> picDay;
    QVector<QVector<QLabel*>> lblDay;
    QVector<QVector<QPlainTextEdit*>> txtDay;
    QFrame* shpBorder = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblDate = nullptr;
    QFrame* picTooltip = nullptr;
    QPlainTextEdit* txtTooltip = nullptr;
    QLineEdit* Text1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void monthChosen();
    void yearChosen();
    void layoutGrid();
    bool m_shown = false;
    bool m_settingLists = false;
};

}  // namespace hv
