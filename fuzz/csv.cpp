// CSV tables: records, typed cells and writing back.
#include "platform/support/Csv.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Platform;
    CsvTable table;
    try {
        table = CsvTable::parse(Fuzz::text(data, size));
    } catch (const CsvError &) {
        return 0;
    }
    // One column past the header, so cells outside it are asked for too: a header of 3 gives
    // columns 0 to 3.
    const size_t columns = table.header().size() + 1;
    for (size_t row = 0; row < table.rowCount(); ++row)
        for (size_t column = 0; column < columns; ++column) {
            (void)table.text(row, column);
            (void)table.boolean(row, column);
            (void)table.integer(row, column);
            (void)table.number(row, column);
            (void)table.isMissing(row, column);
        }
    // A table written reads back as the same records.
    try {
        const CsvTable again = CsvTable::parse(table.write());
        // Header and rows are compared, not the text, so the written form may differ from the
        // input.
        if (again.header() != table.header() || again.rows() != table.rows())
            std::abort();
    } catch (const CsvError &) {
        // Refusing raw input is a normal outcome above, but refusing the table's own output is a
        // failure.
        std::abort();
    }
    return 0;
}
