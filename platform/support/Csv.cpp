/*
 * Turns CSV text into records and back, and gives typed access to the cells of a table.
 * parseRecords walks the text once, building a field, then a record, then the list;
 * CsvTable::parse takes the first record as header and the others as rows. Typed reads go through
 * rawCell for bounds and isMissing for markers before they convert anything. Writing quotes a
 * field only where reading it back would otherwise change it.
 */
#include "platform/support/Csv.h"

#include "platform/support/Numbers.h"

#include <array>

namespace Platform {

namespace Csv {

// The match is exact, with no trimming or case folding: "null" is missing, but "Null" and " NA"
// are data.
bool isMissing(std::string_view cell)
{
    static constexpr std::array<std::string_view, 10> markers = {
        "", "#N/A", "#N/A N/A", "#NA", "N/A", "NA", "NULL", "n/a", "nil", "null",
    };
    for (std::string_view marker : markers) {
        if (cell == marker)
            return true;
    }
    return false;
}

std::optional<bool> parseBoolean(std::string_view cell)
{
    if (cell == "1" || cell == "True" || cell == "TRUE" || cell == "true")
        return true;
    if (cell == "0" || cell == "False" || cell == "FALSE" || cell == "false")
        return false;
    return std::nullopt;
}

std::vector<std::vector<std::string>> parseRecords(std::string_view text)
{
    // The mark is three bytes in UTF-8. Left in, it would become part of the first header title,
    // and a quote after it would not open a quoted field.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // A record that is one empty field with nothing else is an empty line.
    bool recordHasContent = false;

    auto endRecord = [&]() {
        // "a," ends with one stored field and an empty current one, giving two fields. After a
        // final line break both tests fail, so no extra record appears.
        if (recordHasContent || !record.empty()) {
            record.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        // The moved-from record and field have unspecified contents, so both are cleared before
        // they are used again.
        record.clear();
        field.clear();
        recordHasContent = false;
    };
    auto skipLineBreak = [&]() {
        // At '\r' or '\n': consume CRLF, LF or CR.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        ++i;
        ++line;
    };

    while (i < n) {
        char c = text[i];
        // A quote opens a quoted field only as the field's first character, so a"b stays literal.
        if (c == '"' && field.empty()) {
            // Quoted field.
            std::size_t openedAt = line;
            // Set even if the quotes enclose nothing: a line holding only "" is a record with one
            // empty field, not an empty line.
            recordHasContent = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char q = text[i];
                if (q == '"') {
                    // A doubled quote adds one quote and reading goes on, so "a""b" gives a"b.
                    if (i + 1 < n && text[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // In a CRLF only the LF counts, so the pair advances the line number once; both
                // characters still go into the field.
                if (q == '\n' || (q == '\r' && !(i + 1 < n && text[i + 1] == '\n')))
                    ++line;
                field.push_back(q);
                ++i;
            }
            // The message names the line where the quote opened, while line() gives the line
            // reached at the end of the text.
            if (!closed)
                throw CsvError("Unterminated quoted field starting on line " + std::to_string(openedAt), line);
            // This check also guarantees that the main loop next sees a separator or the end, so
            // an empty quoted field cannot be reopened by another quote.
            if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                throw CsvError("Unexpected character after a closing quote on line " + std::to_string(line), line);
            continue;
        }
        if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            recordHasContent = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRecord();
            skipLineBreak();
            continue;
        }
        // A quote inside an unquoted field is kept as it is.
        field.push_back(c);
        recordHasContent = true;
        ++i;
    }
    // The last record may lack a line break; if the text ended with one, this adds nothing.
    endRecord();
    return records;
}

namespace {

// With always set, a field is quoted even when it has no special character; inner quotes are
// doubled, so a"b becomes "a""b".
std::string quotedField(std::string_view field, bool always)
{
    if (!always && field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    std::string out;
    out.reserve(field.size() + 2);
    out.push_back('"');
    for (char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace

std::string quoted(std::string_view field)
{
    return quotedField(field, false);
}

std::string write(const std::vector<std::vector<std::string>> &records)
{
    std::string out;
    for (const auto &record : records) {
        // A lone empty field written bare would be a blank line, which reading skips.
        if (record.size() == 1 && record.front().empty()) {
            out += "\"\"\r\n";
            continue;
        }
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                out.push_back(',');
            // Reading drops a byte order mark at the very start; quoted, one in the data stays.
            const bool leadingMark = out.empty() && record[i].substr(0, 3) == "\xEF\xBB\xBF";
            // out is empty only before the first field of the output, so the mark forces quotes
            // nowhere else.
            out += quotedField(record[i], leadingMark);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace Csv

CsvTable::CsvTable(std::vector<std::string> header, std::vector<std::vector<std::string>> rows)
    : header_(std::move(header)), rows_(std::move(rows))
{
}

CsvTable CsvTable::parse(std::string_view text)
{
    auto records = Csv::parseRecords(text);
    CsvTable table;
    // An empty result has no front(), and begin() + 1 below needs at least one record.
    if (records.empty())
        return table;
    table.header_ = std::move(records.front());
    table.rows_.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
    return table;
}

std::optional<std::size_t> CsvTable::columnIndex(std::string_view title) const
{
    for (std::size_t i = 0; i < header_.size(); ++i) {
        if (header_[i] == title)
            return i;
    }
    return std::nullopt;
}

// Takes an optional column so that the result of columnIndex can be passed on unchecked. The view
// points into rows_ and is valid only while that cell is neither changed nor destroyed.
std::optional<std::string_view> CsvTable::rawCell(std::size_t row, std::optional<std::size_t> column) const
{
    if (!column || row >= rows_.size() || *column >= rows_[row].size())
        return std::nullopt;
    return std::string_view(rows_[row][*column]);
}

// Quoting is not kept after parsing, so a cell written as "NA" in quotes is missing too.
bool CsvTable::isMissing(std::size_t row, std::optional<std::size_t> column) const
{
    auto cell = rawCell(row, column);
    return !cell || Csv::isMissing(*cell);
}

std::optional<std::string> CsvTable::text(std::size_t row, std::optional<std::size_t> column) const
{
    if (isMissing(row, column))
        return std::nullopt;
    // Dereferencing is sound here and in the typed reads below: isMissing has already returned
    // true for an absent cell.
    return std::string(*rawCell(row, column));
}

std::optional<bool> CsvTable::boolean(std::size_t row, std::optional<std::size_t> column) const
{
    if (isMissing(row, column))
        return std::nullopt;
    return Csv::parseBoolean(*rawCell(row, column));
}

std::optional<long long> CsvTable::integer(std::size_t row, std::optional<std::size_t> column) const
{
    if (isMissing(row, column))
        return std::nullopt;
    return parseInteger(*rawCell(row, column));
}

std::optional<double> CsvTable::number(std::size_t row, std::optional<std::size_t> column) const
{
    if (isMissing(row, column))
        return std::nullopt;
    return parseDouble(*rawCell(row, column));
}

// The header goes first, where parse expects it; the rows are copied and the table stays
// unchanged.
std::string CsvTable::write() const
{
    std::vector<std::vector<std::string>> records;
    records.reserve(rows_.size() + 1);
    records.push_back(header_);
    records.insert(records.end(), rows_.begin(), rows_.end());
    return Csv::write(records);
}

} // namespace Platform
