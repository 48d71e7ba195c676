// The document dispatcher of both readers: the rebuilder of a document's
// type from the reader's table.
#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"

namespace {

// Runs the table's rebuilder of the type; false when there is none.
template <class Reader>
bool bDispatch(Reader& reader, const ejfw::tEJRebuilders<Reader>& table, bool fold, uint16_t documentType,
               uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonFiscal, uint16_t* managers) {
    const auto rebuild = ejfw::pRebuilderOf(table, documentType, fold);
    if (rebuild == nullptr) return false;
    uint16_t cursors[3] = {};
    rebuild(reader, user, coo, payments != nullptr ? payments : &cursors[0],
            nonFiscal != nullptr ? nonFiscal : &cursors[1], managers != nullptr ? managers : &cursors[2]);
    return true;
}

}  // namespace

bool CZavroEJInterface_III::_recover_select_template(uint16_t documentType, uint8_t user, uint32_t coo,
                                                     uint16_t* payments, uint16_t* nonFiscal, uint16_t* managers) {
    return bDispatch(*this, stRebuilders, false, documentType, user, coo, payments, nonFiscal, managers);
}

bool CZavroEJInterface::_recover_select_template(uint16_t documentType, uint8_t user, uint32_t coo,
                                                 uint16_t* payments, uint16_t* nonFiscal, uint16_t* managers) {
    return bDispatch(*this, stRebuilders, true, documentType, user, coo, payments, nonFiscal, managers);
}
