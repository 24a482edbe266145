/*
 * Checks fuzz::readInChild, which runs a FreeXlRead function in a child process under ReadLimits
 * and either returns the Sheet built there or throws SheetError. Each ChildCase supplies a read
 * that crashes, aborts, runs out of memory, maps past the address space, spins, waits forever or
 * throws its own SheetError, with the exact message expected for that end. childLimits gives every
 * child 512 MB of address space, one processor second and a wall deadline. The last test shows
 * that a sheet built in the child comes back with its name and cells.
 */
#include "freexl_child.h"

#include "platform/sheets/sheet_error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

using namespace platform::sheets;

namespace {

struct ChildCase {
    const char* name;
    FreeXlRead read; // what FreeXL does in the child
    const char* refusal;
    // The default 1500 ms matches the 1.5 seconds named in the deadline message; the spinning case
    // raises it so the processor limit ends that child first.
    int wallMilliseconds = 1'500;
};

void PrintTo(const ChildCase& c, std::ostream* os) {
    *os << c.name;
}

ReadLimits childLimits(int wallMilliseconds = 1'500) {
    ReadLimits limits;
    // 512 << 20 bytes is 512 MiB, the figure both memory messages name.
    limits.readerAddressSpace = 512 << 20;
    // When a process passes its processor time limit, the system sends it SIGXCPU, which on Linux
    // is the signal 24 that the spinning case expects.
    limits.readerCpuSeconds = 1;
    limits.readerWallMilliseconds = wallMilliseconds;
    return limits;
}

class FuzzFreeXlChild : public ::testing::TestWithParam<ChildCase> {};

// Whatever FreeXL does in its child ends the child only: the fuzzer goes on,
// and the input is refused with the reason.
TEST_P(FuzzFreeXlChild, WhatFreeXlDoesThereIsARefusal) {
    try {
        fuzz::readInChild(GetParam().read, QStringLiteral("收支.xls"), {},
                          childLimits(GetParam().wallMilliseconds));
        FAIL() << "read without complaint";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FuzzFreeXlChild,
    ::testing::Values(
        ChildCase{"crash",
                  +[](const QString&, QByteArrayView, const ReadLimits&) -> Sheet {
                      std::raise(SIGSEGV);
                      // Not reached, because the raised signal ends the child; the return only
                      // gives the lambda its Sheet result.
                      return {};
                  },
                  "读取 Excel 5.0/95 工作簿的子进程意外终止（信号 11）。"},
        ChildCase{"abort",
                  +[](const QString&, QByteArrayView, const ReadLimits&) -> Sheet { std::abort(); },
                  "读取 Excel 5.0/95 工作簿的子进程意外终止（信号 6）。"},
        // FreeXL's own report of an allocation it could not make.
        ChildCase{"outOfMemory",
                  +[](const QString&, QByteArrayView, const ReadLimits&) -> Sheet {
                      // A bad_alloc in the child is reported as needing more memory than the
                      // address-space limit, the same message as the mapping case below.
                      throw std::bad_alloc();
                  },
                  "读取 Excel 5.0/95 工作簿的子进程所需内存超过 512 MB。"},
        // Memory past the child's address space is not there to take, as
        // FreeXL finds it (mapped directly, which no sanitizer reports).
        ChildCase{"pastTheAddressSpace",
                  +[](const QString&, QByteArrayView, const ReadLimits& limits) -> Sheet {
                      // Twice the limit (1 GiB with childLimits) cannot fit in the child's address
                      // space, so mmap fails and the failure becomes bad_alloc.
                      const size_t size = size_t(limits.readerAddressSpace) * 2;
                      void* all = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                      if (all == MAP_FAILED)
                          throw std::bad_alloc();
                      ::munmap(all, size);
                      return {};
                  },
                  "读取 Excel 5.0/95 工作簿的子进程所需内存超过 512 MB。"},
        ChildCase{"spinningPastItsProcessorTime",
                  +[](const QString&, QByteArrayView, const ReadLimits&) -> Sheet {
                      // volatile keeps the compiler from removing the endless loop, so the child
                      // goes on using processor time.
                      volatile unsigned n = 0;
                      for (;;)
                          n = n + 1;
                  },
                  "读取 Excel 5.0/95 工作簿的子进程意外终止（信号 24）。", 60'000},
        ChildCase{"waitingPastTheDeadline",
                  +[](const QString&, QByteArrayView, const ReadLimits&) -> Sheet {
                      // pause() uses no processor time, so only the wall-clock deadline can end
                      // this child.
                      for (;;)
                          ::pause();
                  },
                  "读取 Excel 5.0/95 工作簿的子进程超过 1.5 秒仍未读完，已被中止。"},
        ChildCase{"freeXlsOwnRefusal",
                  +[](const QString&, QByteArrayView, const ReadLimits&) -> Sheet {
                      // A SheetError thrown in the child must reach the parent with its message
                      // unchanged, quotes included.
                      throw SheetError(QStringLiteral("工作表“' or '1'='1;”无效。"));
                  },
                  "工作表“' or '1'='1;”无效。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FuzzFreeXlChildRead, GivesTheSheetReadThere) {
    const Sheet sheet = fuzz::readInChild(
        +[](const QString& path, QByteArrayView workbook, const ReadLimits&) {
            // The workbook bytes become a text cell, which shows they reached the child; the
            // negative fractional number checks that numbers survive the trip back.
            return Sheet(path, {{1, 1, {CellType::Text, QString::fromUtf8(workbook)}},
                                {3, 2, {CellType::Number, -1250.5}}});
        },
        QStringLiteral("收支.xls"), QByteArrayView("房租"), childLimits());
    EXPECT_EQ(sheet.name(), QStringLiteral("收支.xls"));
    // Exactly two entries: nothing is added or lost on the way back from the child.
    ASSERT_EQ(sheet.entries().size(), 2u);
    EXPECT_EQ(sheet.cell(1, 1), (Cell{CellType::Text, QStringLiteral("房租")}));
    EXPECT_EQ(sheet.cell(3, 2), (Cell{CellType::Number, -1250.5}));
}

} // namespace
