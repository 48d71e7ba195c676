// The day journal's recording operations: the current ticket and its
// customer data, items, payments, other documents and totalizers, and the
// move of a finished ticket into the log.
#include <cstdio>
#include <cstring>
#include <vector>

#include "link/utils.h"
#include "writers/CotepeMfdInd.h"
#include "writers/JournalArithmetic.h"

using namespace journal;

namespace {

constexpr char STATUS_NORMAL = 'N';
constexpr char STATUS_VOIDED = 'S';
constexpr char STATUS_PARTIAL = 'P';
constexpr char KIND_NONE = ' ';
constexpr char ORDER_DISCOUNT_FIRST = 'D';
constexpr char ORDER_INCREASE_FIRST = 'A';
constexpr int CUSTOMER_CLEAR = 1;
constexpr int CUSTOMER_NON_FISCAL_EXCLUDED = 3;
constexpr int CUSTOMER_VOID = 4;
constexpr size_t DOCUMENT_DIGITS = 14;
constexpr size_t DOCUMENT_INPUT = 21;  // characters of the document text looked at
constexpr char NO_DOCUMENT[] = "00000000000000";
constexpr size_t MAX_RECORD = TICKET_SIZE;

uint32_t uSizeOf(const TicketRecord&) { return TICKET_SIZE; }
uint32_t uSizeOf(const ItemRecord&) { return ITEM_SIZE; }
uint32_t uSizeOf(const PaymentRecord&) { return PAYMENT_SIZE; }
uint32_t uSizeOf(const OtherDocRecord&) { return OTHER_DOC_SIZE; }
uint32_t uSizeOf(const TotalizerRecord&) { return TOTALIZER_SIZE; }

template <class Record>
bool bReadRecord(JournalFile& file, uint64_t at, Record& record) {
    uint8_t bytes[MAX_RECORD];
    if (!file.bReadAt(at, bytes, uSizeOf(record))) return false;
    vDecode(bytes, record);
    return true;
}

template <class Record>
bool bWriteRecord(JournalFile& file, uint64_t at, const Record& record) {
    uint8_t bytes[MAX_RECORD];
    vEncode(record, bytes);
    return file.bWriteAt(at, bytes, uSizeOf(record));
}

// Appends a tag byte and the record's bytes to a log buffer.
template <class Record>
void vAppendEntry(std::vector<uint8_t>& log, char entryTag, const Record& record) {
    uint8_t bytes[MAX_RECORD];
    vEncode(record, bytes);
    log.push_back(static_cast<uint8_t>(entryTag));
    log.insert(log.end(), bytes, bytes + uSizeOf(record));
}

uint32_t uItemSlotPos(int number) { return ITEM_BASE + static_cast<uint32_t>(number - 1) * ITEM_SIZE; }

bool bValidItemNumber(int number) { return number >= 1 && number <= static_cast<int>(ITEM_SLOTS); }

// The customer document as 14 digits: the digits among its first 21
// characters, of which a longer number keeps its last 14, zero-padded on
// the left; zeros when there is no document.
void vSetDocument(char field[15], const char* document) {
    char digits[DOCUMENT_INPUT + 1] = "";
    if (document != nullptr) std::snprintf(digits, sizeof digits, "%.21s", document);
    vTrimNonNum(digits);
    const size_t n = std::strlen(digits);
    const char* kept = n > DOCUMENT_DIGITS ? digits + (n - DOCUMENT_DIGITS) : digits;
    const size_t keptLength = std::strlen(kept);
    std::memset(field, '0', DOCUMENT_DIGITS);
    std::memcpy(field + DOCUMENT_DIGITS - keptLength, kept, keptLength);
    field[DOCUMENT_DIGITS] = '\0';
}

void vClearCustomer(CustomerData& customer) {
    std::memset(&customer, 0, sizeof customer);
    std::memcpy(customer.document, NO_DOCUMENT, sizeof NO_DOCUMENT);
    customer.type = CUSTOMER_CLEAR;
}

void vSetCustomer(CustomerData& customer, const char* name, const char* document, int coo, int type) {
    vCopyField(customer.name, sizeof customer.name, name);
    vSetDocument(customer.document, document);
    customer.coo = coo;
    customer.type = type;
}

// Whether the ticket's customer data are logged with it: they must belong
// to this ticket's COO, not be cleared, and not be of the type that
// non-fiscal documents leave out.
bool bCustomerBelongsToTicket(const TicketRecord& ticket, char ticketTag) {
    const CustomerData& c = ticket.customer;
    return c.coo == ticket.coo && c.type != CUSTOMER_CLEAR &&
           !(ticketTag == TAG_NONFISCAL && c.type == CUSTOMER_NON_FISCAL_EXCLUDED);
}

// The ticket that follows a logged one: empty, with the customer data that
// were waiting for it.
void vStartNextTicket(TicketRecord& ticket) {
    const CustomerData waiting = ticket.pending;
    std::memset(&ticket, 0, sizeof ticket);
    ticket.customer = waiting;
}

// A subtotal discount or increase given: its amount and kind, and, when the
// ticket has no adjustment yet, the order saying this one came first.
void vGiveAdjustment(TicketRecord& t, int64_t& amount, char& kindField, int64_t value, char kind, char order) {
    amount = value;
    kindField = kind;
    if (t.adjustmentOrder == KIND_NONE) t.adjustmentOrder = order;
}

// A subtotal discount or increase withdrawn, with the order it set.
void vWithdrawAdjustment(TicketRecord& t, int64_t& amount, char& kindField, char order) {
    amount = 0;
    kindField = KIND_NONE;
    if (t.adjustmentOrder == order) t.adjustmentOrder = KIND_NONE;
}

// The item and payment slots of the frame as read, and how far they are in
// use (up to the last slot in use).
struct FrameSlots {
    std::vector<uint8_t> items = std::vector<uint8_t>(ITEM_SLOTS * ITEM_SIZE);
    uint8_t payments[PAYMENT_SLOTS * PAYMENT_SIZE];
    uint32_t itemSlotsUsed = 0;
    uint32_t paymentSlotsUsed = 0;
};

// A slot is free when its description (item) or name (payment) is empty.
constexpr size_t ITEM_DESCRIPTION_AT = 18;

const uint8_t* pItemSlot(const FrameSlots& slots, uint32_t slot) { return slots.items.data() + slot * ITEM_SIZE; }
const uint8_t* pPaymentSlot(const FrameSlots& slots, uint32_t slot) { return slots.payments + slot * PAYMENT_SIZE; }

bool bReadSlots(JournalFile& file, FrameSlots& slots) {
    if (!file.bReadAt(ITEM_BASE, slots.items.data(), slots.items.size()) ||
        !file.bReadAt(PAYMENT_BASE, slots.payments, sizeof slots.payments))
        return false;
    for (uint32_t slot = 0; slot < ITEM_SLOTS; ++slot)
        if (pItemSlot(slots, slot)[ITEM_DESCRIPTION_AT] != 0) slots.itemSlotsUsed = slot + 1;
    for (uint32_t slot = 0; slot < PAYMENT_SLOTS; ++slot)
        if (pPaymentSlot(slots, slot)[0] != 0) slots.paymentSlotsUsed = slot + 1;
    return true;
}

// Zeros over the slots in use.
bool bClearSlots(JournalFile& file, const FrameSlots& slots) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(slots.itemSlotsUsed) * ITEM_SIZE, 0);
    const uint8_t noPayments[sizeof slots.payments] = {};
    bool cleared = true;
    if (slots.itemSlotsUsed > 0) cleared &= file.bWriteAt(ITEM_BASE, zeros.data(), zeros.size());
    if (slots.paymentSlotsUsed > 0)
        cleared &= file.bWriteAt(PAYMENT_BASE, noPayments, static_cast<size_t>(slots.paymentSlotsUsed) * PAYMENT_SIZE);
    return cleared;
}

// The first slot from pos on that is free (its byte at markAt is zero), or
// the region's end.
uint32_t uPastSlotsInUse(JournalFile& file, uint32_t pos, uint32_t end, uint32_t size, size_t markAt) {
    uint8_t mark = 0;
    while (pos < end && file.bReadAt(pos + markAt, &mark, 1) && mark != 0) pos += size;
    return pos;
}

// A document that voids a non-fiscal receipt: its type begins with "NC".
bool bVoidsCurrentTicket(const OtherDocRecord& doc) { return doc.type[0] == 'N' && doc.type[1] == 'C'; }

// The log entry of a ticket: its record, then every item and payment slot in
// use, in slot order, each behind its tag.
std::vector<uint8_t> entryOfTicket(const TicketRecord& ticket, const FrameSlots& slots) {
    const bool fiscal = ticket.ccf != 0;
    const char ticketTag = fiscal ? TAG_COUPON : TAG_NONFISCAL;
    const char itemTag = fiscal ? TAG_COUPON_ITEM : TAG_NONFISCAL_ITEM;
    TicketRecord logged = ticket;
    if (!bCustomerBelongsToTicket(logged, ticketTag)) {
        std::memset(logged.customer.name, 0, sizeof logged.customer.name);
        std::memcpy(logged.customer.document, NO_DOCUMENT, sizeof NO_DOCUMENT);
    }
    std::vector<uint8_t> entry;
    vAppendEntry(entry, ticketTag, logged);
    for (uint32_t slot = 0; slot < slots.itemSlotsUsed; ++slot) {
        const uint8_t* record = pItemSlot(slots, slot);
        if (record[ITEM_DESCRIPTION_AT] == 0) continue;
        entry.push_back(static_cast<uint8_t>(itemTag));
        entry.insert(entry.end(), record, record + ITEM_SIZE);
    }
    for (uint32_t slot = 0; slot < slots.paymentSlotsUsed; ++slot) {
        const uint8_t* record = pPaymentSlot(slots, slot);
        if (record[0] == 0) continue;
        entry.push_back(static_cast<uint8_t>(TAG_PAYMENT));
        entry.insert(entry.end(), record, record + PAYMENT_SIZE);
    }
    return entry;
}

}  // namespace

// ---- Records of the open journal ----

bool C_COTEPE_MFD_IND::bReadTicket() { return bReadRecord(file, TICKET_POS, currentTicket); }

bool C_COTEPE_MFD_IND::bWriteTicket() { return bWriteRecord(file, TICKET_POS, currentTicket); }

bool C_COTEPE_MFD_IND::bWriteItem(uint32_t slotPos) { return bWriteRecord(file, slotPos, currentItem); }

bool C_COTEPE_MFD_IND::bAppendToLog(const uint8_t* bytes, size_t n) {
    if (static_cast<uint64_t>(logWritePos) + n > INT32_MAX) {
        vMarkInconsistent();
        return false;
    }
    // The log must be on the file before the header points past it or the
    // frame lets go of what was logged.
    if (!file.bWriteAt(logWritePos, bytes, n) || !file.bFlush()) return false;
    logWritePos += static_cast<uint32_t>(n);
    fileHeader.vSetU32(header::LOG_END, logWritePos);
    return true;
}

// Moving the current ticket into the log is made so that a run cut short at
// any write can be finished by the next one, without logging it twice:
// (a) the whole entry (ticket, items, payments) is appended at the log end
// and flushed; (b) the header takes the new log end and the reset write
// positions; (c) the next current ticket is written; (d) the logged slots
// are cleared. A current ticket whose entry already ends the log went
// through (a) and (b); slots in use while there is no current ticket went
// through (c).
bool C_COTEPE_MFD_IND::bSaveTicketOnOpenFile() {
    FrameSlots slots;
    if (!bReadTicket() || !bReadSlots(file, slots)) return false;
    if (currentTicket.coo == 0) {
        vStartNextTicket(currentTicket);
        return bClearSlots(file, slots);
    }
    const std::vector<uint8_t> entry = entryOfTicket(currentTicket, slots);
    if (!bLogEndsWith(entry) && !bAppendToLog(entry.data(), entry.size())) return false;

    itemWritePos = ITEM_BASE;
    paymentWritePos = PAYMENT_BASE;
    fileHeader.vSetU32(header::ITEM_WRITE, itemWritePos);
    fileHeader.vSetU32(header::PAYMENT_WRITE, paymentWritePos);
    bWriteHeader();
    vStartNextTicket(currentTicket);
    bWriteTicket();
    return bClearSlots(file, slots);
}

bool C_COTEPE_MFD_IND::bLogEndsWith(const std::vector<uint8_t>& entry) {
    if (logWritePos < LOG_BASE || logWritePos - LOG_BASE < entry.size()) return false;
    std::vector<uint8_t> tail(entry.size());
    return file.bReadAt(logWritePos - entry.size(), tail.data(), tail.size()) && tail == entry;
}

void C_COTEPE_MFD_IND::vFinishInterruptedRecording() {
    // An other-document record appended whole, whose header update was cut
    // short, becomes part of the log it was meant for, with the void of the
    // receipt it may stand for.
    uint8_t entry[1 + OTHER_DOC_SIZE];
    if (file.ullSize() == static_cast<uint64_t>(logWritePos) + sizeof entry &&
        file.bReadAt(logWritePos, entry, sizeof entry) && entry[0] == static_cast<uint8_t>(TAG_OTHER_DOC)) {
        vDecode(entry + 1, currentOtherDoc);
        logWritePos += sizeof entry;
        fileHeader.vSetU32(header::LOG_END, logWritePos);
        if (bVoidsCurrentTicket(currentOtherDoc)) vMarkTicketVoided();
        bWriteHeader();
    }
    // A ticket already in the log whose frame was not cleared yet.
    FrameSlots slots;
    if (bReadTicket() && currentTicket.coo != 0 && bReadSlots(file, slots) &&
        bLogEndsWith(entryOfTicket(currentTicket, slots)))
        bSaveTicketOnOpenFile();
    // An item or payment written into its slot while the header kept the
    // position before it: the position moves past the slots in use.
    if (!bReadTicket() || currentTicket.coo == 0) return;
    const uint32_t items = uPastSlotsInUse(file, itemWritePos, ITEM_END, ITEM_SIZE, ITEM_DESCRIPTION_AT);
    const uint32_t payments = uPastSlotsInUse(file, paymentWritePos, PAYMENT_END, PAYMENT_SIZE, 0);
    if (items == itemWritePos && payments == paymentWritePos) return;
    itemWritePos = items;
    paymentWritePos = payments;
    fileHeader.vSetU32(header::ITEM_WRITE, itemWritePos);
    fileHeader.vSetU32(header::PAYMENT_WRITE, paymentWritePos);
    bWriteHeader();
}

std::vector<uint8_t> C_COTEPE_MFD_IND::openTicketEntry() {
    TicketRecord ticket;
    FrameSlots slots;
    if (!bReadRecord(file, TICKET_POS, ticket) || ticket.coo == 0 || !bReadSlots(file, slots)) return {};
    std::vector<uint8_t> entry = entryOfTicket(ticket, slots);
    // A move into the log that was cut short may have logged the ticket already.
    if (bLogEndsWith(entry)) entry.clear();
    return entry;
}

int C_COTEPE_MFD_IND::iSaveTicket() {
    Operation op(*this, Operation::RECORDING);
    if (op.bReady()) bSaveTicketOnOpenFile();
    return 0;
}

// ---- The current ticket ----

int C_COTEPE_MFD_IND::iSetTicketHeaderData(int coo, int ccf, int gnf, const char* date) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !bSaveTicketOnOpenFile()) return 0;
    const CustomerData kept = currentTicket.customer;
    std::memset(&currentTicket, 0, sizeof currentTicket);
    currentTicket.coo = coo;
    currentTicket.ccf = ccf;
    currentTicket.gnf = gnf;
    vCopyField(currentTicket.date, sizeof currentTicket.date, date);
    currentTicket.voided = STATUS_NORMAL;
    currentTicket.discountKind = KIND_NONE;
    currentTicket.increaseKind = KIND_NONE;
    currentTicket.adjustmentOrder = KIND_NONE;
    currentTicket.customer = kept;
    bWriteTicket();
    return 0;
}

int C_COTEPE_MFD_IND::iSetTicketSubtotal(long long value) {
    return iSetTicketAmountOnce(&TicketRecord::grossSubtotal, value);
}

int C_COTEPE_MFD_IND::iSetTicketLiquidTotal(long long value) {
    return iSetTicketAmountOnce(&TicketRecord::liquidTotal, value);
}

int C_COTEPE_MFD_IND::iSetTicketAmountOnce(int64_t TicketRecord::*amount, long long value) {
    Operation op(*this, Operation::RECORDING);
    // The first value given wins.
    if (!op.bReady() || !bReadTicket() || currentTicket.*amount != 0) return 0;
    currentTicket.*amount = value;
    bWriteTicket();
    return 0;
}

int C_COTEPE_MFD_IND::iSetTicketVoided() {
    Operation op(*this, Operation::RECORDING);
    if (op.bReady()) vMarkTicketVoided();
    return 0;
}

int C_COTEPE_MFD_IND::iSetCurrentTicketCustomerData(const char* name, const char* document, int coo, int type) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !bReadTicket()) return 0;
    CustomerData& customer = currentTicket.customer;
    if (type == CUSTOMER_CLEAR || (type == CUSTOMER_VOID && customer.type == CUSTOMER_NON_FISCAL_EXCLUDED))
        vClearCustomer(customer);
    else if (type == CUSTOMER_VOID)
        return 0;
    else
        vSetCustomer(customer, name, document, coo, type);
    bWriteTicket();
    return 0;
}

int C_COTEPE_MFD_IND::iSetNewTicketCustomerData(const char* name, const char* document, int coo, int type) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !bReadTicket()) return 0;
    if (type == CUSTOMER_CLEAR)
        vClearCustomer(currentTicket.pending);
    else
        vSetCustomer(currentTicket.pending, name, document, coo, type);
    bWriteTicket();
    return 0;
}

int C_COTEPE_MFD_IND::iSetTicketDiscountData(long long value, char kind) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !bReadTicket()) return 0;
    TicketRecord& t = currentTicket;
    if (value <= 0)
        vWithdrawAdjustment(t, t.discount, t.discountKind, ORDER_DISCOUNT_FIRST);
    else
        vGiveAdjustment(t, t.discount, t.discountKind, value, kind, ORDER_DISCOUNT_FIRST);
    bWriteTicket();
    return 0;
}

int C_COTEPE_MFD_IND::iSetTicketIncreaseData(long long value, char kind) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !bReadTicket()) return 0;
    TicketRecord& t = currentTicket;
    if (value > 0) {
        vGiveAdjustment(t, t.increase, t.increaseKind, value, kind, ORDER_INCREASE_FIRST);
    } else {
        int64_t inEffect = 0;
        if (!bSubtotalIncreaseInEffect(t.grossSubtotal, t.discount, t.discountKind, t.increase, t.increaseKind,
                                       t.adjustmentOrder == ORDER_DISCOUNT_FIRST, &inEffect) ||
            !bAdd(t.cancelledIncrease, inEffect, &t.cancelledIncrease)) {
            vMarkInconsistent();
            return 0;
        }
        vWithdrawAdjustment(t, t.increase, t.increaseKind, ORDER_INCREASE_FIRST);
    }
    bWriteTicket();
    return 0;
}

int C_COTEPE_MFD_IND::iCheckCounters(int coo, int ccf, int gnf) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !bReadTicket()) return 0;
    const TicketRecord& t = currentTicket;
    const bool disagree = coo != t.coo || (ccf != 0 ? ccf != t.ccf : gnf != t.gnf);
    if (disagree) vMarkInconsistent();
    return 0;
}

// ---- Items ----

int C_COTEPE_MFD_IND::iSetItemData(int itemNo, const char* code, const char* description, int quantity,
                                   const char* unit, long long unitPrice, const char* taxCode, char iat,
                                   char quantityDecimals, char priceDecimals) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    // An item that has no slot is refused rather than written over the
    // payments.
    if (itemNo < 0 || itemNo > static_cast<int>(ITEM_SLOTS) || (itemNo == 0 && itemWritePos >= ITEM_END)) {
        vMarkInconsistent();
        return 0;
    }
    if (itemNo > 1) {
        // The item written last must be the one before.
        ItemRecord last;
        last.number = 0;
        if (itemWritePos > ITEM_BASE && !bReadRecord(file, itemWritePos - ITEM_SIZE, last)) return 0;
        if (last.number != itemNo - 1) vMarkInconsistent();
    }
    const uint32_t slotPos = itemNo == 0 ? itemWritePos : uItemSlotPos(itemNo);
    ItemRecord& item = currentItem;
    std::memset(&item, 0, sizeof item);
    item.number = itemNo != 0 ? itemNo : static_cast<int32_t>((slotPos - ITEM_BASE) / ITEM_SIZE + 1);
    vCopyField(item.code, sizeof item.code, code);
    vCopyField(item.description, sizeof item.description, description);
    item.quantity = quantity;
    vCopyField(item.unit, sizeof item.unit, unit);
    item.unitPrice = unitPrice;
    vCopyField(item.taxCode, sizeof item.taxCode, taxCode);
    item.rounding = iat;
    item.quantityDecimals = quantityDecimals;
    item.priceDecimals = priceDecimals;
    item.status = STATUS_NORMAL;
    if (itemNo == 0)
        item.total = unitPrice;
    else if (!bItemTotal(quantity, unitPrice, iat, quantityDecimals, priceDecimals, &item.total))
        vMarkInconsistent();
    if (!bWriteItem(slotPos)) return 0;
    itemWritePos = slotPos + ITEM_SIZE;
    fileHeader.vSetU32(header::ITEM_WRITE, itemWritePos);
    bWriteHeader();
    return 0;
}

bool C_COTEPE_MFD_IND::bReadItemToChange(int itemNo, uint32_t* slotPos) {
    const bool lastItem = itemNo == 0;
    if ((lastItem && itemWritePos <= ITEM_BASE) || (!lastItem && !bValidItemNumber(itemNo))) {
        vMarkInconsistent();
        return false;
    }
    const uint32_t readPos = lastItem ? itemWritePos - ITEM_SIZE : uItemSlotPos(itemNo);
    if (!bReadRecord(file, readPos, currentItem)) return false;
    // The item goes back to the slot of its own number; a free slot holds no
    // item to change.
    if (currentItem.description[0] == 0 || !bValidItemNumber(currentItem.number)) {
        vMarkInconsistent();
        return false;
    }
    *slotPos = uItemSlotPos(currentItem.number);
    return true;
}

int C_COTEPE_MFD_IND::iSetItemDiscountData(int itemNo, long long value, char kind) {
    return iAdjustItem(itemNo, value, kind, false);
}

int C_COTEPE_MFD_IND::iSetItemIncreaseData(int itemNo, long long value, char kind) {
    return iAdjustItem(itemNo, value, kind, true);
}

int C_COTEPE_MFD_IND::iAdjustItem(int itemNo, long long value, char kind, bool increase) {
    Operation op(*this, Operation::RECORDING);
    uint32_t slotPos = 0;
    if (!op.bReady() || !bReadItemToChange(itemNo, &slotPos)) return 0;
    ItemRecord& item = currentItem;
    int64_t& adjustment = increase ? item.increase : item.discount;
    // An increase adds to the total, a discount takes from it; cancelling
    // undoes the adjustment in effect, and a cancelled increase is kept.
    int64_t amount = 0;
    bool computed = false;
    if (value <= 0) {
        computed = increase ? bSubtract(item.total, adjustment, &item.total) &&
                                  bAdd(item.cancelledIncrease, adjustment, &item.cancelledIncrease)
                            : bAdd(item.total, adjustment, &item.total);
    } else {
        computed = bItemAdjustment(value, kind, item.total, &amount) &&
                   (increase ? bAdd(item.total, amount, &item.total) : bSubtract(item.total, amount, &item.total));
    }
    if (!computed) {
        vMarkInconsistent();
        return 0;
    }
    adjustment = amount;
    bWriteItem(slotPos);
    return 0;
}

int C_COTEPE_MFD_IND::iSetItemVoided(int itemNo, int quantity, int quantityDecimals) {
    Operation op(*this, Operation::RECORDING);
    uint32_t slotPos = 0;
    if (!op.bReady() || !bReadItemToChange(itemNo, &slotPos)) return 0;
    ItemRecord& item = currentItem;
    if (quantity < 1) {
        item.status = STATUS_VOIDED;
    } else {
        int32_t voided = 0;
        int64_t amount = 0;
        if (!bRescaleQuantity(quantity, quantityDecimals, item.quantityDecimals, &voided) ||
            !bPartialVoidAmount(voided, item.total, item.quantity, &amount) ||
            !bAdd(item.voidedTotal, amount, &item.voidedTotal) || !bSubtract(item.total, amount, &item.total)) {
            vMarkInconsistent();
            return 0;
        }
        item.voidedQuantity = voided;
        item.status = STATUS_PARTIAL;
    }
    bWriteItem(slotPos);
    return 0;
}

// ---- Payments ----

int C_COTEPE_MFD_IND::iSetPayment(const char* means, long long amount) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    if (paymentWritePos >= PAYMENT_END) {
        vMarkInconsistent();
        return 0;
    }
    PaymentRecord& p = currentPayment;
    std::memset(&p, 0, sizeof p);
    vCopyField(p.name, sizeof p.name, means);
    p.amount = amount;
    p.status = STATUS_NORMAL;
    if (!bWriteRecord(file, paymentWritePos, p)) return 0;
    paymentWritePos += PAYMENT_SIZE;
    fileHeader.vSetU32(header::PAYMENT_WRITE, paymentWritePos);
    bWriteHeader();
    return 0;
}

int C_COTEPE_MFD_IND::iSetPaymentVoid(const char* means, long long amount) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    for (paymentReadPos = PAYMENT_BASE; paymentReadPos < PAYMENT_END;) {
        const uint32_t slotPos = paymentReadPos;
        if (!bReadRecord(file, slotPos, currentPayment) || currentPayment.name[0] == 0) return 0;
        paymentReadPos += PAYMENT_SIZE;
        PaymentRecord& p = currentPayment;
        if (!bFieldEquals(p.name, sizeof p.name, means) || p.amount < amount) continue;
        if (!bAdd(p.reversed, amount, &p.reversed)) {
            vMarkInconsistent();
            return 0;
        }
        p.status = p.amount == amount ? STATUS_VOIDED : STATUS_PARTIAL;
        bWriteRecord(file, slotPos, p);
        return 0;
    }
    return 0;
}

// ---- Other documents ----

int C_COTEPE_MFD_IND::iSaveOtherDoc(int coo, int gnf, int grg, int cdc, int crz, const char* type,
                                    const char* date, const char* time) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    OtherDocRecord& doc = currentOtherDoc;
    std::memset(&doc, 0, sizeof doc);
    doc.coo = coo;
    doc.gnf = gnf;
    doc.grg = grg;
    doc.cdc = cdc;
    doc.crz = crz;
    vCopyField(doc.type, sizeof doc.type, type);
    vCopyField(doc.date, sizeof doc.date, date);
    vCopyField(doc.time, sizeof doc.time, time);
    // The day keeps one Z reduction record: the latest replaces the earlier.
    uint32_t recordPos = 0;
    if (type != nullptr && std::strcmp(type, "RZ") == 0 && bFindOtherDoc("RZ", &recordPos)) {
        bWriteRecord(file, recordPos, doc);
        return 0;
    }
    // The record reaches the log before the receipt it voids is marked, so
    // that a run cut short in between can be finished from the record.
    std::vector<uint8_t> entry;
    vAppendEntry(entry, TAG_OTHER_DOC, doc);
    const bool appended = bAppendToLog(entry.data(), entry.size());
    if (bVoidsCurrentTicket(doc)) vMarkTicketVoided();
    if (appended) bWriteHeader();
    return 0;
}

void C_COTEPE_MFD_IND::vMarkTicketVoided() {
    if (!bReadTicket()) return;
    currentTicket.voided = STATUS_VOIDED;
    bWriteTicket();
}

bool C_COTEPE_MFD_IND::bFindOtherDoc(const char* type, uint32_t* recordPos) {
    uint8_t record[MAX_RECORD];
    for (uint32_t pos = LOG_BASE;;) {
        char entryTag = 0;
        const uint32_t next = uReadLogEntry(pos, &entryTag, record);
        if (entryTag == 0) return false;
        if (entryTag == TAG_OTHER_DOC && bFieldEquals(reinterpret_cast<const char*>(record) + 20, 2, type)) {
            *recordPos = pos + 1;
            return true;
        }
        pos = next;
    }
}

// ---- Totalizers ----

int C_COTEPE_MFD_IND::iSaveNFTotalizer(int crz, const char* name, long long value) {
    return iSaveTotalizer(TAG_NF_TOTALIZER, NF_TOTALIZER_BASE, crz, name, value, currentNFTotalizer);
}

int C_COTEPE_MFD_IND::iSavePayTotalizer(int crz, const char* name, long long value) {
    return iSaveTotalizer(TAG_PAY_TOTALIZER, PAY_TOTALIZER_BASE, crz, name, value, currentPayTotalizer);
}

int C_COTEPE_MFD_IND::iSaveTotalizer(char regionTag, uint32_t base, int crz, const char* name, long long value,
                                     TotalizerRecord& copy) {
    Operation op(*this, Operation::RECORDING);
    uint8_t region[TOTALIZER_AREA];
    if (!op.bReady() || !file.bReadAt(base, region, sizeof region)) return 0;
    constexpr uint32_t ENTRY = 1 + TOTALIZER_SIZE;
    // The record of the same name is replaced where it stands; a new one
    // goes right after the last record of the region.
    uint32_t at = 0;
    for (; at + ENTRY <= TOTALIZER_AREA && region[at] == static_cast<uint8_t>(regionTag); at += ENTRY) {
        vDecode(region + at + 1, copy);
        if (bFieldEquals(copy.name, sizeof copy.name, name)) break;
    }
    if (at + ENTRY > TOTALIZER_AREA) {
        vMarkInconsistent();
        return 0;
    }
    std::memset(&copy, 0, sizeof copy);
    copy.crz = crz;
    vCopyField(copy.name, sizeof copy.name, name);
    copy.value = value;
    std::vector<uint8_t> entry;
    vAppendEntry(entry, regionTag, copy);
    file.bWriteAt(base + at, entry.data(), entry.size());
    return 0;
}
