// Outlines for the draw-guide tests, and a capture of the draw log.
#pragma once

#include "platform/geometry/GkPathPtr.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace TessaryShared::DrawGuideFixtures {

// A rectangle drawn as move, three lines and close: clockwise with y down, so
// the top edge runs right and the left edge (the closing line) up.
inline Platform::GkPathPtr rectangle(double x, double y, double width, double height)
{
    Platform::GkMutablePathPtr path;
    path.moveTo(x, y);
    path.lineTo(x + width, y);
    path.lineTo(x + width, y + height);
    path.lineTo(x, y + height);
    path.close();
    return path.snapshot();
}

// A circle about the origin of four cubics from (r, 0): clockwise with y down
// (through (0, r) first) unless reversed.
inline void addCircle(Platform::GkMutablePathPtr &path, double r, bool reversed = false)
{
    const double k = r * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    const double s = reversed ? -1 : 1;
    path.moveTo(r, 0);
    path.cubicTo(r, s * k, k, s * r, 0, s * r);
    path.cubicTo(-k, s * r, -r, s * k, -r, 0);
    path.cubicTo(-r, -s * k, -k, -s * r, 0, -s * r);
    path.cubicTo(k, -s * r, r, -s * k, r, 0);
    path.close();
}

inline Platform::GkPathPtr circle(double r)
{
    Platform::GkMutablePathPtr path;
    addCircle(path, r);
    return path.snapshot();
}

// Collects the messages of the draw log while a test runs.
class DrawLogCapture : public testing::Test {
protected:
    static std::vector<std::string> &messages()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    void SetUp() override
    {
        messages().clear();
        previous_ = qInstallMessageHandler(&capture);
    }
    void TearDown() override { qInstallMessageHandler(previous_); }

private:
    static void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && std::string(context.category) == "com.orthane.Tessary.draw")
            messages().push_back(message.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace TessaryShared::DrawGuideFixtures
