#pragma once
// Shared set-up of the report tests: a logged-in company, the test template in the home's
// "Reports" folder, and the desktop seams replaced (printers write PDF files into a folder of
// the test, opened files are recorded (and the desktop's answer scripted), the printer set-up answers as scripted).
#include "platform/Home.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

namespace hv::test {

class ReportTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        saved = reportHooks();
        printed.clear();
        opened.clear();
        dialogShown = 0;
        QDir().mkpath(Home::path(QStringLiteral("Printed")));
        reportHooks().preparePrinter = [this](QPrinter& p) {
            const QString file = Home::path(QStringLiteral("Printed/%1.pdf").arg(printed.size() + 1));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            printed << file;
        };
        reportHooks().printerDialog = [this](QPrinter&, QWidget*) {
            ++dialogShown;
            return acceptDialog;
        };
        reportHooks().openFile = [this](const QString& path) {
            opened << path;
            return openSucceeds;
        };
        QDir().mkpath(Home::path(QStringLiteral("Reports")));
        QFile::copy(sourcePath(QStringLiteral("tests/reports/Fixture.rpt")), fixturePath());
    }
    void TearDown() override {
        reportHooks() = saved;
        CompanyTest::TearDown();
    }

    static QString fixturePath() { return ReportTemplatePath(QStringLiteral("Fixture.rpt")); }

    // Company header of the test company in every row, and three accounts in an order that
    // does not follow N1.
    static void fillTrialBalance() {
        PrintingWriter w;
        const QString title = QStringLiteral("SUNDRY DEBTORS AS ON Date : 31-03-2025");
        w.addRow({{"t1", "Zeta Traders"}, {"N2", 1500.5}, {"N3", 0}, {"t17", title}, {"N1", 3}});
        w.addRow({{"t1", "Alpha Stores"}, {"N2", 0}, {"N3", 250.0}, {"t17", title}, {"N1", 1}});
        w.addRow({{"t1", "Mehta & Sons"}, {"N2", 99.99}, {"N3", 0}, {"t17", title}, {"N1", 2}});
        w.commit();
    }

    // The text of a PDF file (pdftotext, layout kept).
    static QString pdfText(const QString& file) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "pdftotext did not run (scripts/setup installs it, poppler-utils): "
                          << p.errorString().toStdString();
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    ReportHooks saved;
    QStringList printed;  // files the printers were given
    QStringList opened;   // files handed to the desktop
    int dialogShown = 0;
    bool acceptDialog = true;
    bool openSucceeds = true;  // what the desktop answers when a file is opened
};

}  // namespace hv::test
