#include "app/getdata_command.h"

#include <iostream>

#include "app/csv_output.h"

namespace zentrail::cli {

int GetDataCommand::Run(TransferScreen& screen, CliProgress&, const StopOnSignals& stop) {
    const TransferGrid& grid = screen.ssdbgItem;
    // The field names first, then one line a listed row.
    const auto line = [&grid](size_t at) {
        std::string text(at == 0 ? kCsvByteOrderMark : "");
        for (size_t c = 0; c < grid.ColumnCount(); ++c)
            text += (c ? "," : "") + CsvField(at == 0 ? grid.FieldName(c) : grid.Text(at - 1, c));
        return text;
    };
    if (!PrintLinesUntilStopped(std::cout, grid.RowCount() + 1, line, stop))
        return Stopped("Get Data");
    return kExitClean;
}

}  // namespace zentrail::cli
