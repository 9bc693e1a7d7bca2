/*
 * Collects drawing operators as text in one content string and wraps that string, on request, in a
 * small PDF with four objects. The drawing methods append to the string, so the order of calls is
 * the order on the page: set the colour, add paths, then fill. data() only reads the string, so it
 * can be called more than once and drawing may go on afterwards.
 */
#include "VexillaLib/symbols/OnePagePdf.h"

#include "platform/geometry/GkPathPtr.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace VexillaLib {

namespace {

// PDF numbers have no exponent form: fixed notation, shortest digits that read
// back, never the locale's decimal comma. Magnitudes too small to matter are 0.
std::string pdfNumber(double v)
{
    // NaN and the infinities have no PDF spelling, so they are written as 0 as well.
    if (!std::isfinite(v) || std::fabs(v) < 1e-9)
        return "0";
    // Fixed notation of the largest double needs 309 digits and a sign, so the conversion fits.
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

} // namespace

OnePagePdf::OnePagePdf(GkRect mediaBox) : mediaBox_(mediaBox) {}

void OnePagePdf::saveState() { content_ += "q\n"; }

void OnePagePdf::restoreState() { content_ += "Q\n"; }

void OnePagePdf::setFillColor(double red, double green, double blue)
{
    content_ += pdfNumber(red) + " " + pdfNumber(green) + " " + pdfNumber(blue) + " rg\n";
}

void OnePagePdf::addPath(GkPathRef path)
{
    // The pen position is tracked here because a quadratic element does not carry its own start
    // point, which the cubic form needs.
    GkPoint current{0, 0};
    GkPoint start{0, 0};
    auto point = [&](GkPoint p) { content_ += pdfNumber(p.x) + " " + pdfNumber(p.y) + " "; };
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            point(e.points[0]);
            content_ += "m\n";
            current = start = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
            point(e.points[0]);
            content_ += "l\n";
            current = e.points[0];
            break;
        case kGkPathElementAddQuadCurveToPoint: {
            // The cubic with the same curve.
            const GkPoint c = e.points[0], end = e.points[1];
            // Each cubic control point lies two thirds of the way from an end to the quadratic's
            // control point. From (0,0) over (3,3) to (6,0) they are (2,2) and (4,2).
            point({current.x + (c.x - current.x) * (2.0 / 3.0), current.y + (c.y - current.y) * (2.0 / 3.0)});
            point({end.x + (c.x - end.x) * (2.0 / 3.0), end.y + (c.y - end.y) * (2.0 / 3.0)});
            point(end);
            content_ += "c\n";
            current = end;
            break;
        }
        case kGkPathElementAddCurveToPoint:
            point(e.points[0]);
            point(e.points[1]);
            point(e.points[2]);
            content_ += "c\n";
            current = e.points[2];
            break;
        case kGkPathElementCloseSubpath:
            content_ += "h\n";
            // Closing returns the pen to the subpath's start, where a curve that follows without a
            // move begins.
            current = start;
            break;
        default:
            break;
        }
    });
}

void OnePagePdf::fillPath() { content_ += "f\n"; }

std::string OnePagePdf::data() const
{
    const GkRect &b = mediaBox_;
    // Position i becomes object i + 1, and the references such as "4 0 R" rely on this order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + pdfNumber(b.origin.x) + " " + pdfNumber(b.origin.y) + " "
            + pdfNumber(b.origin.x + b.size.width) + " " + pdfNumber(b.origin.y + b.size.height)
            + "] /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content_.size()) + " >>\nstream\n" + content_ + "endstream",
    };
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the byte position of each object, so it is taken before
        // the object is appended.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        // A table entry must be exactly 20 bytes, which is why a space stands before the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
         + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace VexillaLib
