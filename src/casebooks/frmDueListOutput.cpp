// The three outputs of the dues list: the print, the workbook and the WhatsApp messages. Each
// works on the lines the list shows now, without reading the instalments again.
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WhatsAppOutbox.h"
#include "casebooks/DuesList.h"
#include "casebooks/frmDueList.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace hv {

void frmDueList::cmdPrint_Click() {
    runShowingErrors([this] {
        const DuesListTotals totals{txtV1->text(), txtV2->text(), txtV3->text(), txtV4->text()};
        writeDuesListPrinting(listedRows(), dtpFromDate->date(), dtpToDate->date(), totals);
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kDuesListTemplate)), 115);
    });
}

QString frmDueList::cmdExcel_Click() {
    QString path;
    runShowingErrors([&] {
        const QString file = newExportPath(QStringLiteral("Dues List"));
        writeDuesListWorkbook(file, listedRows(), login().CurrentCompanyName, dtpFromDate->date(), dtpToDate->date(),
                              m_frame->sheetTotals());
        path = file;
        showExportedFile(file);
    });
    return path;
}

void frmDueList::cmdWhatsapp_Click() {
    runShowingErrors([this] {
        // A batch of its own: rows other windows queued and the sender has not sent yet stay.
        QueueWhatsAppMessage(newOutboxBatch(), duesListMessages(listedRows(true), txtMessage->toPlainText()),
                             QStringLiteral("wa/wa1.exe"), false);
    });
}

}  // namespace hv
