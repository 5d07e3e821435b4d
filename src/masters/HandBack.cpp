/*
 * Keeps one table of callbacks for the whole program, keyed by master window and tag, through
 * which a closing master window reports back to the window that opened it. setRoute fills the
 * table; deliver looks a route up, drops it when its caller is gone, and otherwise runs the
 * refresher and then the name setter. A delivered route stays registered, so one registration
 * serves repeated openings.
 */
#include "masters/HandBack.h"

#include <QHash>
#include <exception>

namespace hv {

namespace {

struct Route {
    QPointer<QObject> caller;
    HandBack::Refresh refresh;
    HandBack::SetName setName;
};

QHash<QString, Route>& routes() {
    static QHash<QString, Route> r;
    return r;
}

// The separator keeps pairs apart that would otherwise join alike: "ab" with "c" and "a" with "bc"
// get different keys.
QString key(const QString& master, const QString& tag) { return master + QChar(0x1F) + tag; }

}  // namespace

void HandBack::setRoute(const QString& master, const QString& tag, QObject* caller, Refresh refresh,
                        SetName setName) {
    routes().insert(key(master, tag), Route{QPointer<QObject>(caller), std::move(refresh), std::move(setName)});
}

void HandBack::clearRoute(const QString& master, const QString& tag) { routes().remove(key(master, tag)); }

bool HandBack::hasRoute(const QString& master, const QString& tag) {
    auto it = routes().constFind(key(master, tag));
    return it != routes().constEnd() && !it->caller.isNull();
}

bool HandBack::deliver(const QString& master, const QString& tag, const QString& savedName, HandBackWrite write) {
    if (tag.isEmpty())
        return false;
    auto it = routes().find(key(master, tag));
    if (it == routes().end())
        return false;
    if (it->caller.isNull()) {  // the caller was closed meanwhile: nothing to hand back to
        routes().erase(it);
        return false;
    }
    // Copies: a refresher may register routes again.
    const Route route = *it;
    try {
        if (route.refresh)
            route.refresh();
    } catch (...) {
    }
    // The refresher may have destroyed the caller, and setName would then work on a dead window.
    if (route.caller.isNull())
        return true;
    const bool writeName = write == HandBackWrite::Always || (write == HandBackWrite::WhenSaved && !savedName.isEmpty());
    if (writeName && route.setName) {
        try {
            route.setName(savedName);
        } catch (...) {
        }
    }
    return true;
}

}  // namespace hv
