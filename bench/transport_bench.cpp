// The printer line against the emulated printer: the round trip of a status
// query, and the processor time a caller spends while the printer takes
// 1.5 s to answer (the reply wait must sleep in poll, not spin); and the
// reply's frame parser alone over the largest reply.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "link/ReplyParser.h"
#include "link/checksum.h"
#include "link/serial_l.h"
#include "printer_emulator.h"

namespace {

bool openLine(const zavrotest::PrinterEmulator& printer) {
    STSERIAL_CONFIG config = {};
    config.iBaudRate = 115200;
    config.sParity = 'n';
    config.sDataBits = 8;
    config.sStopBits = 1;
    std::snprintf(config.szDevice, sizeof config.szDevice, "%s", printer.devicePath().c_str());
    return _iSerial_Open_Port(&config) == 0;
}

int statusQuery() {
    _vSerial_Purge_Message();
    _iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("0001"), 4, 1, true);
    _iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("0000"), 4, 1, false);
    return _iSerial_Send_Message();
}

double processSeconds() {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_StatusQueryRoundTrip(benchmark::State& state) {
    zavrotest::PrinterEmulator printer;
    if (!openLine(printer)) {
        state.SkipWithError("cannot open the emulated printer");
        return;
    }
    for (auto _ : state) {
        if (statusQuery() != 0) {
            state.SkipWithError("status query failed");
            break;
        }
    }
    _iSerial_Close_Port();
}
BENCHMARK(BM_StatusQueryRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reports the caller's own processor time (the emulator's thread excluded)
// for a query whose answer comes after 1.5 s.
void BM_CallerCpuWhilePrinterDelays(benchmark::State& state) {
    zavrotest::PrinterEmulator printer;
    zavrotest::ReplySpec slow;
    slow.delayMs = 1500;
    printer.script("0001", "0000", slow);
    if (!openLine(printer)) {
        state.SkipWithError("cannot open the emulated printer");
        return;
    }
    double callerCpu = 0;
    for (auto _ : state) {
        struct timespec t0, t1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        if (statusQuery() != 0) {
            state.SkipWithError("status query failed");
            break;
        }
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        callerCpu += static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) * 1e-9;
    }
    state.counters["caller_cpu_ms_per_query"] =
        benchmark::Counter(callerCpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["process_cpu_s"] = processSeconds();
    _iSerial_Close_Port();
}
BENCHMARK(BM_CallerCpuWhilePrinterDelays)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ACK, then the largest reply the receive buffer holds: 8185 payload bytes,
// every fourth one escaped.
std::vector<unsigned char> largestReply() {
    std::vector<unsigned char> wire = {0x06, 0x02, 0x82};
    while (wire.size() < 3 + 8185) {
        if (wire.size() % 4 == 0 && wire.size() + 2 <= 3 + 8185) wire.push_back(0x1B);
        wire.push_back(wire.size() % 4 == 1 ? 0x1C : 'd');
    }
    wire.push_back(0x03);
    int length = static_cast<int>(wire.size()) - 1;  // the checksum covers STX to ETX
    wire.resize(wire.size() + 4);
    vCalculate_CheckSum(wire.data() + 1, &length);
    return wire;
}

void BM_ReplyParserLargestReply(benchmark::State& state) {
    const std::vector<unsigned char> wire = largestReply();
    std::vector<unsigned char> buffer(SERIAL_BUFFER_SIZE);
    for (auto _ : state) {
        CReplyParser parser(buffer.data(), SERIAL_BUFFER_SIZE);
        ReplyStep step = ReplyStep::NeedMore;
        for (unsigned char b : wire) step = parser.eFeed(b);
        if (step != ReplyStep::Reply) {
            state.SkipWithError("the reply was not accepted");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wire.size()));
}
BENCHMARK(BM_ReplyParserLargestReply)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
