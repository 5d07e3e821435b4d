#pragma once
// The SMS queue of SMS.db (`Printing`: M1 the gateway request, M2 the text, M3 the mobile), sent by
// the program itself through the gateway: the requests go out on a worker thread while the waiting
// window shows (its Cancel stops before the next request), each result is written to the SMS log
// (`Printing1`), and only the rows sent leave the queue.
#include <QString>

class QWidget;

namespace hv {

struct SmsQueueOutcome {
    int sent = 0;
    int failed = 0;     // requests made that failed: logged, left in the queue
    int left = 0;       // rows still in the queue afterwards (failed and not reached)
    QString firstFailure;
};

// Sends every queued request, the gateway's secret put back in place of its mark (asked for once
// where the keyring holds none; when that is cancelled nothing is sent and every row stays, the
// reason in firstFailure). Throws DbError when the queue cannot be read or written.
SmsQueueOutcome SendQueuedSms(QWidget* owner);

}  // namespace hv
