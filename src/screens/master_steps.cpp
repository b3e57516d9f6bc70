#include "screens/master_steps.h"

#include <algorithm>
#include <vector>

#include "shell/recordset.h"
#include "tally/masters/tally_master.h"
#include "tally/xml_escape.h"

namespace zentrail {

MasterStep FixedMastersStep(std::string name, std::string (*payload)(TallyMaster& master)) {
    return MasterStep{.name = std::move(name), .payload = [payload](const Recordset*) {
                          TallyMaster master;
                          return payload(master);
                      }};
}

MasterStep PartyLedgerStep(std::string query,
                           std::function<LedgerFields(const Recordset& row)> ledger) {
    return MasterStep{
        .caption = "Creating Party Masters ",
        .query = std::move(query),
        .rowName = [ledger](const Recordset& row) { return ledger(row).strLedNm; },
        .payload =
            [ledger](const Recordset* row) {
                TallyMaster master;
                return master.strLedgerAcc(ledger(*row));
            },
        .rowDetail =
            [ledger](const Recordset& row) {
                const LedgerFields fields = ledger(row);
                std::vector<std::string> parts;
                for (const std::string* line : {&fields.strAdd1, &fields.strAdd2, &fields.strAdd3,
                                                &fields.strAdd4, &fields.strAdd5, &fields.strPin}) {
                    std::string part = TrimBlanks(*line);
                    if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end())
                        parts.push_back(std::move(part));
                }
                std::string address;
                for (const std::string& part : parts)
                    address += (address.empty() ? "" : ", ") + part;
                return address;
            }};
}

MasterStep CustomerLedgerStep(std::string query, CustomerColumns columns,
                              const ScreenContext& context) {
    return PartyLedgerStep(std::move(query), [columns, &context](const Recordset& row) {
        return CustomerLedgerFields(row, columns, context);
    });
}

}  // namespace zentrail
