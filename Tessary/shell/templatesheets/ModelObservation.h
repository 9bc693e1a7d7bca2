// The sheets' views re-read their model on the main loop's next turn after
// it announced a change (announcements come before the change), once for
// any number of announcements in one turn, and never after the view is gone.
#pragma once

#include "platform/app/Publisher.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace Tessary {

template <class View>
Platform::Cancellable refreshAfterChanges(View *view, const Platform::Subject<> &willChange, void (View::*refresh)())
{
    const QPointer<View> guard(view);
    auto queued = std::make_shared<bool>(false);
    return willChange.sink([guard, queued, refresh] {
        if (!guard || *queued)
            return;
        *queued = true;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, queued, refresh] {
                *queued = false;
                if (guard)
                    (guard.data()->*refresh)();
            },
            Qt::QueuedConnection);
    });
}

} // namespace Tessary
