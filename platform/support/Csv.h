// CSV tables (RFC 4180) with typed cells and missing values.
//
// Reading: comma-separated records ending in CRLF, LF or CR; a field may be
// quoted with double quotes, inside which a doubled quote stands for one quote
// and commas and line breaks are data. A UTF-8 byte-order mark is skipped and
// empty lines are ignored. The first record is the header; columns are found
// by title.
//
// Cells: a cell is missing when it is empty or reads "#N/A", "#N/A N/A",
// "#NA", "N/A", "NA", "NULL", "n/a", "nil" or "null"; a cell beyond the end of
// a short row is missing too. Typed reads give nullopt for a missing cell and
// for one that does not read as the type.
#pragma once

#include "platform/support/Error.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class CsvError : public Platform::Error {
public:
    CsvError(std::string message, std::size_t line)
        : Platform::Error(std::move(message)), line_(line)
    {
    }
    // 1-based line of the input where reading stopped.
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

namespace Csv {

bool isMissing(std::string_view cell);
// "1", "True", "TRUE", "true" / "0", "False", "FALSE", "false"; anything else nullopt.
std::optional<bool> parseBoolean(std::string_view cell);

// Records of the text, header included; throws CsvError on a quote that is
// never closed or a closing quote followed by anything but a comma or a line end.
std::vector<std::vector<std::string>> parseRecords(std::string_view text);

// One field, quoted when it holds a comma, a quote or a line break.
std::string quoted(std::string_view field);
// Records joined with CRLF, each line ending in CRLF.
std::string write(const std::vector<std::vector<std::string>> &records);

} // namespace Csv

class CsvTable {
public:
    CsvTable() = default;
    CsvTable(std::vector<std::string> header, std::vector<std::vector<std::string>> rows);

    // Throws CsvError (see Csv::parseRecords). An empty text gives an empty table.
    static CsvTable parse(std::string_view text);

    const std::vector<std::string> &header() const { return header_; }
    const std::vector<std::vector<std::string>> &rows() const { return rows_; }
    std::size_t rowCount() const { return rows_.size(); }

    // First column with exactly this title.
    std::optional<std::size_t> columnIndex(std::string_view title) const;

    // The raw cell; nullopt past the end of the row or for a column that is absent.
    std::optional<std::string_view> rawCell(std::size_t row, std::optional<std::size_t> column) const;
    std::optional<std::string> text(std::size_t row, std::optional<std::size_t> column) const;
    std::optional<bool> boolean(std::size_t row, std::optional<std::size_t> column) const;
    std::optional<long long> integer(std::size_t row, std::optional<std::size_t> column) const;
    std::optional<double> number(std::size_t row, std::optional<std::size_t> column) const;
    bool isMissing(std::size_t row, std::optional<std::size_t> column) const;

    std::string write() const;

private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace Platform
