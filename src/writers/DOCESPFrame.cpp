// The text mirror's document frame: consumer lines, the header of the nine
// document types, the footer with its authentication code and printer
// identification, and the additional coupon, for base and third-generation
// printers.
#include "writers/DOCESP.h"

#include <cstdlib>
#include <cstring>

#include "crypto/clock.h"
#include "link/utils.h"
#include "writers/MirrorNumbers.h"

using mirrortext::ShortText;
using mirrortext::stDate;
using mirrortext::stDocumentTime;

namespace {


// Digits of a COO in the header.
constexpr int COUNTER_DIGITS = 6;
// Longest header message printed.
constexpr size_t MESSAGE_LIMIT = 56;
constexpr int AUTHENTICATION_GROUPS = 6;
constexpr int AUTHENTICATION_GROUP = 6;
// An operator longer than this gets a line of its own in the third-generation
// footer.
constexpr int SHORT_OPERATOR = 12;
// Columns in which the third-generation footer right-aligns the operator.
constexpr int OPERATOR_COLUMNS = 17;
// Brand and model longer than this together take a line of their own.
constexpr int BRAND_AND_MODEL = 24;

const STFOOTERDATA NO_FOOTER{};

bool bFooterWithAuthentication(int type) {
    return type == DOCESP::FISCAL_COUPON || type == DOCESP::NON_FISCAL_RECEIPT || type == DOCESP::Z_REDUCTION;
}

// Fiscal documents end their fabrication line with "BR".
bool bFabricationWithCountry(int type) {
    return type == DOCESP::X_REPORT || type == DOCESP::FISCAL_COUPON || type == DOCESP::Z_REDUCTION ||
           type == DOCESP::COUPON_CANCELLATION || type == DOCESP::FISCAL_MEMORY_READING;
}

// The document's date and time ("%s %s"), "V" after the time in summer time.
ShortText stDateTime(int date, int time, bool summerTime) {
    ShortText text = stDate(date);
    const ShortText t = stDocumentTime(time, summerTime);
    // "%s %s": both fit in the text (10 and 9 characters).
    text.sz[text.iLen++] = ' ';
    std::memcpy(text.sz + text.iLen, t.sz, static_cast<size_t>(t.iLen) + 1);
    text.iLen += t.iLen;
    return text;
}

// A piece of the third-generation footer, built as the formats build it
// into a buffer of 2 x 255 bytes: what does not fit is cut, as there.
class FooterPiece {
public:
    FooterPiece& rText(const char* text, size_t n) {
        const size_t room = sizeof sz - 1 - length;
        if (n > room) n = room;
        std::memcpy(sz + length, text, n);
        length += n;
        return *this;
    }
    template <size_t N>
    FooterPiece& rText(const char (&literal)[N]) {
        return rText(literal, N - 1);
    }
    FooterPiece& rText(const MirrorText& text) { return rText(text.psz(), static_cast<size_t>(text.iLen())); }
    // "%*s" with an empty text: |n| blanks.
    FooterPiece& rPad(int n) {
        for (int i = n < 0 ? -n : n; i > 0 && length < sizeof sz - 1; --i) sz[length++] = ' ';
        return *this;
    }
    // "%-*s" after the piece's text: blanks up to the width, none past it.
    FooterPiece& rPadTo(int width) { return rPad(width > iLen() ? width - iLen() : 0); }
    // "%.2d": at least two digits after the sign.
    FooterPiece& rTwoDigits(int value) {
        char digits[16];
        if (value >= 0 && value <= 99) {
            pPutZeroFilled(digits, static_cast<unsigned>(value), 2);
            return rText(digits, 2);
        }
        const int n = std::snprintf(digits, sizeof digits, "%.2d", value);
        return rText(digits, n > 0 ? static_cast<size_t>(n) : 0);
    }
    const char* psz() const { return sz; }
    int iLen() const { return static_cast<int>(length); }

private:
    char sz[2 * MIRROR_TEXT_LIMIT];
    size_t length = 0;
};

// The label and the counter in six digits: "%06d" in the third generation,
// "%.6d" otherwise, the same digits for a counter of 0 to 999999.
void vCounterText(char* out, size_t size, const char* label, int counter, bool third) {
    if (counter < 0 || counter > 999999) {
        std::snprintf(out, size, third ? "%s%06d" : "%s%.6d", label, counter);
        return;
    }
    const size_t n = std::strlen(label);
    std::memcpy(out, label, n);
    *pPutZeroFilled(out + n, static_cast<unsigned>(counter), COUNTER_DIGITS) = '\0';
}

// The third-generation authentication code grouped: groups of G characters
// separated by blanks, the R characters left over split between a longer
// first and last group.
int iGroupAuthentication(const char* code, int length, char* out) {
    int groupLength = length / (57 - length);
    int rest = length % (57 - length);
    if (groupLength <= 1) {
        groupLength = length / (length / 2);
        rest = length % (length / 2);
    }
    const int head = rest / 2;
    const int tail = rest - head;
    const int middle = head + groupLength;
    int end = length - groupLength - tail + 1;
    if (end < middle) end = middle;
    int n = 0;
    for (int i = 0; i < middle; ++i) out[n++] = code[i];
    for (int i = middle; i < end; ++i) {
        if ((i - middle) % groupLength == 0) out[n++] = ' ';
        out[n++] = code[i];
    }
    for (int i = end; i < length; ++i) out[n++] = code[i];
    out[n] = '\0';
    return n;
}

}  // namespace

// ---- Views of the base and third-generation records ----

struct DOCESP::HeaderView {
    template <class Header>
    HeaderView(const Header& header, bool separateLines)
        : company(MirrorText::Field(header.szCompanyName)),
          line2(MirrorText::Field(header.szLine2)),
          address(MirrorText::Field(header.szAddress)),
          line4(MirrorText::Field(header.szLine4)),
          cnpj(MirrorText::Field(header.szCNPJ)),
          ie(MirrorText::Field(header.szIE)),
          im(MirrorText::Field(header.szIM)),
          firstCOO(header.iFirstCOO),
          lastCOO(header.iLastCOO),
          separate(separateLines) {}

    MirrorText company, line2, address, line4, cnpj, ie, im;
    int firstCOO;
    int lastCOO;
    bool separate;
};

struct DOCESP::CounterView {
    template <class Counters>
    explicit CounterView(const Counters& counters)
        : coo(counters.iCOO),
          ccf(counters.iCCF),
          gnf(counters.iGNF),
          grg(counters.iGRG),
          cer(counters.iCER),
          cdc(counters.iCDC) {}

    int coo, ccf, gnf, grg, cer, cdc;
};

// ---- Consumer lines ----

void DOCESP::vCustomerData(const STCUSTOMERDATA* customer) { vPrintCustomer(customer); }

void DOCESP::vCustomerData_III(const STCUSTOMERDATA_III* customer) { vPrintCustomer(customer); }

void DOCESP::vPrintCustomer(const STCUSTOMERDATA* customer) {
    if (customer == nullptr) return;
    const MirrorText document = MirrorText::Field(customer->szDocument);
    const MirrorText name = MirrorText::Field(customer->szName);
    const MirrorText address1 = MirrorText::Field(customer->szAddress1);
    const MirrorText address2 = MirrorText::Field(customer->szAddress2);
    if (!document.bEmpty()) {
        line.vFormat("CNPJ/CPF consumidor: %s%*s", document.psz(), 35 - document.iLen(), "");
        vPut();
    }
    if (!name.bEmpty()) {
        line.vFormat("NOME:%s%*s", name.psz(), 51 - name.iLen(), "");
        vPut();
    }
    if (!address1.bEmpty()) {
        line.vFormat("END: %s%*s", address1.psz(), 51 - address1.iLen(), "");
        vPut();
    }
    if (!address2.bEmpty()) {
        line.vFormat("%4.4s %s%*s", address1.bEmpty() ? "END:" : "", address2.psz(), 51 - address2.iLen(), "");
        vPut();
    }
}

// ---- Header ----

void DOCESP::vPrintHeader(int type, const STHEADERDATA* header, const STCUSTOMERDATA* customer,
                          const STCOUNTERS* counters, int date, int time, bool summerTime, const char* message) {
    const STHEADERDATA emptyHeader{};
    const STCOUNTERS emptyCounters{};
    vPrintHeaderOf(type, HeaderView(header != nullptr ? *header : emptyHeader, true), customer,
                   CounterView(counters != nullptr ? *counters : emptyCounters), date, time, summerTime, message,
                   false);
}

void DOCESP::vPrintHeader_III(int type, const STHEADERDATA_III* header, const STCUSTOMERDATA_III* customer,
                              const STCOUNTERS_III* counters, int date, int time, bool summerTime,
                              const char* message) {
    const STHEADERDATA_III emptyHeader{};
    const STCOUNTERS_III emptyCounters{};
    const STHEADERDATA_III& h = header != nullptr ? *header : emptyHeader;
    vPrintHeaderOf(type, HeaderView(h, h.iSeparateLines != 0), customer,
                   CounterView(counters != nullptr ? *counters : emptyCounters), date, time, summerTime, message,
                   true);
}

void DOCESP::vPrintHeaderOf(int type, const HeaderView& header, const STCUSTOMERDATA* customer,
                            const CounterView& counters, int date, int time, bool summerTime, const char* message,
                            bool third) {
    vPutBlank();
    vPutBlank();
    vPutCentred(header.company.psz());
    if (!header.line2.bEmpty()) vPutCentred(header.line2.psz());
    vPutCentred(header.address.psz());
    if (!header.line4.bEmpty()) vPutCentred(header.line4.psz());
    vPrintRegistrations(header, third);
    vPutSeparator();
    vPutCentred("FITA-DETALHE");
    vPrintIssueLine(header, third);

    const ShortText dateTime = stDateTime(date, time, summerTime);
    char counter[32] = "";
    switch (type) {
        case FISCAL_COUPON:
        case COUPON_CANCELLATION: vCounterText(counter, sizeof counter, "  CCF:", counters.ccf, third); break;
        case NON_FISCAL_RECEIPT:
        case MANAGERIAL_REPORT:
        case CREDIT_DEBIT_SLIP:
        case NON_FISCAL_CANCELLATION: vCounterText(counter, sizeof counter, "  GNF:", counters.gnf, third); break;
        default: break;
    }
    vPrintCounterLine(dateTime.psz(), counter, counters.coo, third);
    vPrintDocumentTitle(type, customer, counters, MirrorText(message, MESSAGE_LIMIT).psz(), third);
}

// CNPJ, IE and (when present) IM right-aligned in columns 6 to 25; the
// third generation puts CNPJ and IE on one line when there is no IM and the
// header does not ask for separate lines.
void DOCESP::vPrintRegistrations(const HeaderView& header, bool third) {
    // "CNPJ:%*s%s%*s": the label, the number right-aligned in 20 columns, a pad.
    const auto registration = [this](const char* label, const MirrorText& number, int pad) {
        line.rPut(label).rPutPad(20 - number.iLen()).rPut(number.psz()).rPutPad(pad);
    };
    line.vClear();
    if (third && !header.separate && header.im.bEmpty()) {
        registration("CNPJ:", header.cnpj, 6);
        registration("IE  :", header.ie, 0);
        vPut();
        return;
    }
    registration("CNPJ:", header.cnpj, 31);
    vPut();
    line.vClear();
    registration("IE  :", header.ie, 31);
    vPut();
    if (header.im.bEmpty()) return;
    line.vClear();
    registration("IM  :", header.im, 31);
    vPut();
}

// "Emissão:" with the local date and time of the moment the mirror is
// written, then the COO range of the job.
void DOCESP::vPrintIssueLine(const HeaderView& header, bool third) {
    std::tm now{};
    if (!CLK_Local_Time(CLK_Now(), &now)) now = std::tm{};
    if (third) {
        // "Emissão: %02d/%02d/%04d   %02d:%02d:%02d   %*sCOOi=%06d COOf=%06d"
        line.vClear();
        line.rPut("Emiss\xE3o: ").rPutZeroFilled(now.tm_mday, 2).rPut('/').rPutZeroFilled(now.tm_mon + 1, 2).rPut('/');
        line.rPutZeroFilled(now.tm_year + 1900LL, 4).rPut("   ").rPutZeroFilled(now.tm_hour, 2).rPut(':');
        line.rPutZeroFilled(now.tm_min, 2).rPut(':').rPutZeroFilled(now.tm_sec, 2).rPut("   ");
        line.rPutPad(33 - line.iLen()).rPut("COOi=").rPutZeroFilled(header.firstCOO, COUNTER_DIGITS);
        line.rPut(" COOf=").rPutZeroFilled(header.lastCOO, COUNTER_DIGITS);
    } else {
        line.vFormat("Emiss\xE3o: %.2d/%.2d/%.4d   %.2d:%.2d:%.2d   ", now.tm_mday, now.tm_mon + 1,
                     now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
        line.vAppend("%*sCOOi=%.6lld COOf=%.6lld", 33 - line.iLen(), "", std::llabs(header.firstCOO) % 1000000,
                     std::llabs(header.lastCOO) % 1000000);
    }
    vPut();
}

// Date, time, the optional counter and the COO ending at column 56.
void DOCESP::vPrintCounterLine(const char* dateTime, const char* counter, int coo, bool third) {
    line.vClear();
    line.rPut(dateTime).rPut(counter);
    // "%*sCOO:%06d" (third generation) or "%*sCOO:%.6d"
    line.rPutPad(46 - line.iLen()).rPut("COO:");
    if (third)
        line.rPutZeroFilled(coo, COUNTER_DIGITS);
    else
        line.rPutDigits(coo, COUNTER_DIGITS);
    vPut();
}

void DOCESP::vPrintDocumentTitle(int type, const STCUSTOMERDATA* customer, const CounterView& counters,
                                 const char* message, bool third) {
    const bool withMessage = message[0] != '\0';
    switch (type) {
        case X_REPORT:
            vPutCentred("LEITURA X");
            if (withMessage)
                vPutCentred(message);
            else
                vPutBlank();
            break;
        case FISCAL_COUPON:
            vPrintCustomer(customer);
            vPutCentred("CUPOM FISCAL");
            vPutIntheBuffer("ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ");
            vPutIntheBuffer(third ? "QTD.   UN.     VL UNIT R$          ST IAT     VL ITEM R$"
                                  : "QTD.   UN.     VL UNIT R$              ST     VL ITEM R$");
            vPutSeparator();
            break;
        case NON_FISCAL_RECEIPT:
            vPrintCustomer(customer);
            vPutCentred("N\xC3O \xC9 DOCUMENTO FISCAL");
            vPutCentred("COMPROVANTE N\xC3O-FISCAL");
            if (withMessage) vPutCentred(message);
            vPutBlank();
            break;
        case MANAGERIAL_REPORT:
            if (third)
                line.vFormat("GRG:%06d           CER:%04d %*s", counters.grg, counters.cer, 26, "");
            else
                line.vFormat("GRG:%.6d           CER:%.4d%*s", counters.grg, counters.cer, 26, "");
            vPut();
            vPutCentred("N\xC3O \xC9 DOCUMENTO FISCAL");
            vPutCentred("RELAT\xD3RIO GERENCIAL");
            if (withMessage) vPutCentred(message);
            if (!third) vPutBlank();
            break;
        case CREDIT_DEBIT_SLIP:
            line.vFormat(third ? "CDC:%04d%*s" : "CDC:%.4d%*s", counters.cdc, 48, "");
            vPut();
            vPrintCustomer(customer);
            vPutCentred("N\xC3O \xC9 DOCUMENTO FISCAL");
            vPutCentred("COMPROVANTE CR\xC9" "DITO OU");
            vPutCentred("D\xC9" "BITO");
            if (withMessage) vPutCentred(message);
            break;
        case Z_REDUCTION: vPutCentred("REDU\xC7\xC3O Z"); break;
        case COUPON_CANCELLATION:
            vPrintCustomer(customer);
            vPutCentred("CUPOM FISCAL");
            vPutCentred("CANCELAMENTO");
            vPutBlank();
            break;
        case NON_FISCAL_CANCELLATION:
            vPrintCustomer(customer);
            if (withMessage) {
                vPutCentred("N\xC3O \xC9 DOCUMENTO FISCAL");
                vPutCentred("COMPROVANTE N\xC3O-FISCAL");
                vPutCentred("ESTORNO MEIO DE PAGAMENTO");
            } else {
                vPutCentred("COMPROVANTE N\xC3O-FISCAL");
                vPutCentred("CANCELAMENTO");
            }
            vPutBlank();
            break;
        case FISCAL_MEMORY_READING:
            vPutCentred("LEITURA MEM\xD3RIA FISCAL");
            vPutSeparator();
            break;
        default: break;
    }
}

// ---- Footer ----

void DOCESP::vPrintFooter(int type, const STFOOTERDATA* footer, const STCUSTOMERDATA* customer, int date, int time,
                          bool summerTime, const char* operatorName, const char* authentication,
                          const char* codedGT) {
    const STFOOTERDATA& f = footer != nullptr ? *footer : NO_FOOTER;
    vPrintCustomer(customer);
    vPutSeparator();
    if (bFooterWithAuthentication(type)) vPrintAuthentication(authentication);
    vPrintIdentification(f);
    const MirrorText shownOperator(operatorName);
    if (!shownOperator.bEmpty()) {
        line.vFormat("OPR:%s%*s", shownOperator.psz(), 52 - shownOperator.iLen(), "");
        vPut();
    }
    const MirrorText gt(codedGT);
    const ShortText d = stDate(date);
    const ShortText t = stDocumentTime(time, summerTime);
    line.vFormat("%s%*s%s %s", gt.psz(), 55 - gt.iLen() - d.iLen - t.iLen, "", d.psz(), t.psz());
    vPut();
    vPrintFabrication(type, f);
}

void DOCESP::vPrintFooter_III(int type, const STFOOTERDATA_III* footer, const STCUSTOMERDATA_III* customer,
                              int date, int time, bool summerTime, const char* operatorName,
                              const char* authentication, const char* codedGT) {
    const STFOOTERDATA& f = footer != nullptr ? *footer : NO_FOOTER;
    vPrintCustomer(customer);
    vPutSeparator();
    if (bFooterWithAuthentication(type)) vPrintAuthentication_III(authentication);
    vPrintIdentification_III(f, operatorName, codedGT, stDateTime(date, time, summerTime).psz());
    vPrintFabrication(type, f);
}

// Six groups of six characters spread over the line: every gap (56 - L) / 5
// blanks, the last one the remainder more. A code longer than 56 characters
// prints as its first 56.
void DOCESP::vPrintAuthentication(const char* code) {
    const MirrorText text(code);
    line.vClear();
    if (text.iLen() > MIRROR_COLUMNS) {
        line.vAppendText(text.psz(), MIRROR_COLUMNS);
        vPut();
        return;
    }
    const int spare = MIRROR_COLUMNS - text.iLen();
    for (int group = 0; group < AUTHENTICATION_GROUPS; ++group) {
        const int start = group * AUTHENTICATION_GROUP < text.iLen() ? group * AUTHENTICATION_GROUP : text.iLen();
        const int n = text.iLen() - start < AUTHENTICATION_GROUP ? text.iLen() - start : AUTHENTICATION_GROUP;
        line.vAppendText(text.psz() + start, static_cast<size_t>(n));
        if (group < AUTHENTICATION_GROUPS - 2) line.vRepeat(' ', spare / 5);
        if (group == AUTHENTICATION_GROUPS - 2) line.vRepeat(' ', spare / 5 + spare % 5);
    }
    vPut();
}

// The code grouped to fill the line, split at the middle of the grouped text
// (made even) by the blanks still missing to 56 columns.
void DOCESP::vPrintAuthentication_III(const char* code) {
    const MirrorText text(code);
    const int length = text.iLen();
    line.vClear();
    if (length >= MIRROR_COLUMNS || length < 2) {
        line.vAppendText(text.psz(), static_cast<size_t>(length < MIRROR_COLUMNS ? length : MIRROR_COLUMNS));
        vPut();
        return;
    }
    char grouped[2 * MIRROR_COLUMNS + 2];
    const int n = iGroupAuthentication(text.psz(), length, grouped);
    if (n >= MIRROR_COLUMNS) {
        line.vAppendText(grouped, static_cast<size_t>(n));
    } else {
        int half = n / 2;
        if (half % 2 != 0) --half;
        line.vAppendText(grouped, static_cast<size_t>(half));
        line.vRepeat(' ', MIRROR_COLUMNS - n);
        line.vAppendText(grouped + half, static_cast<size_t>(n - half));
    }
    vPut();
}

// Brand and model on one line, then type, version, ECF and store numbers.
void DOCESP::vPrintIdentification(const STFOOTERDATA& footer) {
    const MirrorText brand = MirrorText::Field(footer.szBrand);
    const MirrorText model = MirrorText::Field(footer.szModel);
    const MirrorText type = MirrorText::Field(footer.szType);
    const MirrorText ecf = MirrorText::Field(footer.szECFNumber);
    const MirrorText store = MirrorText::Field(footer.szStoreNumber);
    line.vFormat("%s%*s%s", brand.psz(), MIRROR_COLUMNS - brand.iLen() - model.iLen(), "", model.psz());
    vPut();
    line.vFormat("%s VERS\xC3O:%.2d.%.2d.%.2d", type.psz(), footer.chFirmware1, footer.chFirmware2,
                 footer.chFirmware3);
    if (ecf.bEmpty() || !store.bEmpty()) {
        line.vAppend(ecf.bEmpty() ? "    %s" : " ECF:%s", ecf.psz());
        if (!store.bEmpty())
            line.vAppend("%*sLJ:%s", 53 - line.iLen() - store.iLen(), "", store.psz());
        else
            line.vPadTo(MIRROR_COLUMNS);
    } else {
        line.vAppend("%*sECF:%s", 52 - line.iLen() - ecf.iLen(), "", ecf.psz());
    }
    vPut();
}

// The identification pieces joined into lines of 56 columns: a piece that
// does not fit ends the line and starts the next one; a line-end piece goes
// right-aligned to column 56; others follow one another with a blank.
void DOCESP::vPrintIdentification_III(const STFOOTERDATA& footer, const char* operatorName, const char* codedGT,
                                      const char* dateTime) {
    line.vClear();
    const auto add = [this](const FooterPiece& piece, bool lineEnd) {
        const int n = piece.iLen();
        if (line.iLen() > 0 && line.iLen() + n > MIRROR_COLUMNS) {
            line.vPadTo(MIRROR_COLUMNS);
            vPut();
            line.vClear();
            line.vAppendText(piece.psz(), static_cast<size_t>(n));
            line.rPut(' ');
        } else if (lineEnd) {
            line.rPutPad(MIRROR_COLUMNS - line.iLen() - n).vAppendText(piece.psz(), static_cast<size_t>(n));
            vPut();
            line.vClear();
        } else if (n > 0) {
            line.vAppendText(piece.psz(), static_cast<size_t>(n));
            line.rPut(' ');
        }
    };
    const MirrorText brand = MirrorText::Field(footer.szBrand);
    const MirrorText model = MirrorText::Field(footer.szModel);
    const MirrorText store = MirrorText::Field(footer.szStoreNumber);
    add(FooterPiece().rText(brand), false);
    if (brand.iLen() + model.iLen() > BRAND_AND_MODEL || !store.bEmpty()) {
        add(FooterPiece().rText(model), true);
    } else {
        // "%-*s": the model, blanks after it up to the width left by the brand.
        add(FooterPiece().rText(model).rPadTo(BRAND_AND_MODEL - brand.iLen()), false);
    }
    add(FooterPiece().rText(MirrorText::Field(footer.szType)), false);
    add(FooterPiece()
            .rText("VERS\xC3O:")
            .rTwoDigits(footer.chFirmware1)
            .rText(".")
            .rTwoDigits(footer.chFirmware2)
            .rText(".")
            .rTwoDigits(footer.chFirmware3),
        false);
    add(FooterPiece().rText("ECF:").rText(MirrorText::Field(footer.szECFNumber)), store.bEmpty());
    if (!store.bEmpty()) add(FooterPiece().rText("LJ:").rText(store), true);
    // A short operator goes right-aligned in 17 columns after the coded GT;
    // a long one takes a line of its own.
    const MirrorText shownOperator(operatorName);
    const MirrorText gt(codedGT);
    if (shownOperator.iLen() > SHORT_OPERATOR) {
        // "OPR:%-*s" in the line's width.
        add(FooterPiece().rText("OPR:").rText(shownOperator).rPadTo(MIRROR_COLUMNS), true);
        add(FooterPiece().rText(gt), false);
    } else if (!shownOperator.bEmpty()) {
        // "%s%*sOPR:%s"
        add(FooterPiece()
                .rText(gt)
                .rPad(OPERATOR_COLUMNS - 4 - shownOperator.iLen())
                .rText("OPR:")
                .rText(shownOperator),
            false);
    } else {
        add(FooterPiece().rText(gt), false);
    }
    add(FooterPiece().rText(MirrorText(dateTime)), true);
    if (line.iLen() > 0) {
        line.vPadTo(MIRROR_COLUMNS);
        vPut();
    }
}

void DOCESP::vPrintFabrication(int type, const STFOOTERDATA& footer) {
    const MirrorText serial = MirrorText::Field(footer.szSerial);
    // "FAB:%s%*sBR" or "FAB:%s%*s"
    const bool country = bFabricationWithCountry(type);
    line.vClear();
    line.rPut("FAB:").vAppendText(serial.psz(), static_cast<size_t>(serial.iLen()));
    line.rPutPad((country ? 50 : 52) - serial.iLen());
    if (country) line.rPut("BR");
    vPut();
    vPutBlank();
    vPutBlank();
    vPutBlank();
}

// ---- Additional coupon ----

void DOCESP::vPrintAdditional(const STHEADERDATA* header, const STCOUNTERS* counters, int date, int time,
                              bool summerTime, const STFOOTERDATA* footer) {
    const STHEADERDATA emptyHeader{};
    const STCOUNTERS emptyCounters{};
    vPrintRegistrations(HeaderView(header != nullptr ? *header : emptyHeader, true), false);
    vPutBlank();
    vPutCentred("CUPOM ADICIONAL");
    vPutBlank();
    vPrintAdditionalBody(CounterView(counters != nullptr ? *counters : emptyCounters), footer, date, time,
                         summerTime);
}

void DOCESP::vPrintAdditional_III(const STHEADERDATA_III* header, const STCOUNTERS_III* counters, int date,
                                  int time, bool summerTime, const STFOOTERDATA_III* footer) {
    const STHEADERDATA_III emptyHeader{};
    const STCOUNTERS_III emptyCounters{};
    const STHEADERDATA_III& h = header != nullptr ? *header : emptyHeader;
    const HeaderView view(h, h.iSeparateLines != 0);
    vPrintRegistrations(view, true);
    vPutCentred("FITA-DETALHE");
    vPrintIssueLine(view, true);
    vPutCentred("CUPOM ADICIONAL");
    vPrintAdditionalBody(CounterView(counters != nullptr ? *counters : emptyCounters), footer, date, time,
                         summerTime);
}

void DOCESP::vPrintAdditionalBody(const CounterView& counters, const STFOOTERDATA* footer, int date, int time,
                                  bool summerTime) {
    line.vFormat("N\xFAmero do Cupom Fiscal(CCF):%*s%06d", 28 - 6, "", counters.ccf % 1000000);
    vPut();
    line.vFormat("COO do Cupom Fiscal:%*s%06d", 36 - 6, "", counters.coo);
    vPut();
    vPutSeparator();
    const MirrorText serial = MirrorText::Field((footer != nullptr ? *footer : NO_FOOTER).szSerial);
    const ShortText d = stDate(date);
    const ShortText t = stDocumentTime(time, summerTime);
    line.vFormat("FAB:%s%*s%s %s", serial.psz(), 51 - serial.iLen() - d.iLen - t.iLen, "", d.psz(), t.psz());
    vPut();
}
