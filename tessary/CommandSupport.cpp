/*
 * Gives commands their shared ways to write text, fail and end. A command calls fail, which
 * throws; runCommand catches it, prints one line to stderr and returns the status. The escaping
 * helpers make foreign text printable without breaking valid UTF-8.
 */
#include "tessary/CommandSupport.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace tessary {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t utf8SequenceLength(std::string_view text)
{
    // Reads byte 0 at once, so text must not be empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    char32_t scalar;
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        scalar = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        scalar = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        scalar = (scalar << 6) | (byte(i) & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, which fits in one byte, so it is refused as overlong.
    const bool overlong = (length == 3 && scalar < 0x800) || (length == 4 && scalar < 0x10000);
    if (overlong || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
        return 0;
    return length;
}

std::string hexEscape(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", value);
    return buffer;
}

} // namespace

std::string escapingControlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8SequenceLength(text);
        const unsigned char lead = static_cast<unsigned char>(text[0]);
        if (length == 0) {
            // A stray byte could still act as a control code on an 8-bit terminal.
            out += hexEscape(lead);
            // Only one byte is dropped, so a valid sequence right after a stray byte is still
            // recognised.
            text.remove_prefix(1);
            continue;
        }
        if (lead < 0x20 || lead == 0x7F)
            out += hexEscape(lead);
        else if (lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F)
            out += hexEscape(static_cast<unsigned char>(text[1]));
        else
            out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

void writeAll(std::FILE *to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

// _Exit runs no static destructors or atexit handlers and need not flush, hence the two flushes
// first.
void exitProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// arguments must hold at least the command word, which is removed before the call.
int runCommand(void (*command)(const std::vector<std::string> &), const std::vector<std::string> &arguments)
{
    try {
        command(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        return exitSuccess;
    } catch (const CommandFinished &) {
        return exitSuccess;
    } catch (const CommandFailure &failure) {
        writeAll(stderr, std::string(toolName) + ": " + failure.message + "\n");
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one.
        return failure.exitCode;
    } catch (const std::bad_alloc &) {
        writeAll(stderr, std::string(toolName) + ": out of memory\n");
        return exitFailure;
    } catch (const std::exception &error) {
        // Anything a lower layer refused that the command did not expect.
        writeAll(stderr, std::string(toolName) + ": " + error.what() + "\n");
        return exitFailure;
    }
}

// shared_ptr<void> remembers how to destroy the original type, so values of different types can
// share one list.
std::vector<std::shared_ptr<void>> &keptValues()
{
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

void fail(std::string message, int exitCode)
{
    throw CommandFailure{std::move(message), exitCode};
}

} // namespace tessary
