// The programming log: its lines (JSON, CSV, times), appends from several boards at once,
// and a log that cannot be written.
#include "production/log_append.h"
#include "production/programming_log.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "rt593-log-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path path;
};

LogRecord sample()
{
    LogRecord r;
    r.time = "2025-03-04T09:15:02.120+01:00";
    r.port = "/dev/ttyUSB0";
    r.operation = "series";
    r.first_capcode = "1234567";
    r.file = "hospital, ward \"B\".tbl";
    r.sha256 = std::string(64, 'a');
    r.firmware = "2.3";
    r.outcome = "failed";
    r.message = "Write error!";
    r.note = "its capcode goes to the next pager";
    return r;
}

std::vector<std::string> lines_of(const fs::path& p)
{
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(LogRecord, JsonLineKeepsItsFieldsInOrderAndReadsBack)
{
    const LogRecord r = sample();
    const std::string line = to_json_line(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind("{\"time\":\"2025-03-04T09:15:02.120+01:00\",\"port\":\"/dev/ttyUSB0\",\"operation\":\"series\"", 0),
              0u)
        << line;
    EXPECT_NE(line.find("\"file\":\"hospital, ward \\\"B\\\".tbl\""), std::string::npos) << line;
    EXPECT_EQ(from_json_line(line), r);

    LogRecord plain = r;
    plain.firmware.reset();
    plain.note.clear();
    plain.message = "line\r\nbreak\ttab \x01";
    const std::string plain_line = to_json_line(plain);
    EXPECT_NE(plain_line.find("\"firmware\":null"), std::string::npos);
    EXPECT_EQ(plain_line.find("note"), std::string::npos);
    EXPECT_EQ(from_json_line(plain_line), plain);
}

TEST(LogRecord, BytesThatAreNotUtf8StillMakeAReadableLine)
{
    LogRecord r = sample();
    r.file = "caf\xe9.tbl";
    const auto back = from_json_line(to_json_line(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, "caf\xef\xbf\xbd.tbl");
}

TEST(LogRecord, LinesThatAreNotRecords)
{
    for (const char* line : {"", "not json", "[1,2]", "{\"time\":\"x\"}", "{\"time\":1,\"port\":\"p\"}"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(from_json_line(line));
    }
}

TEST(LogRecord, CsvQuotesWhatNeedsIt)
{
    EXPECT_EQ(csv_header(), "time,port,operation,first_capcode,file,sha256,firmware,outcome,message,note");
    EXPECT_EQ(to_csv_line(sample()), "2025-03-04T09:15:02.120+01:00,/dev/ttyUSB0,series,1234567,"
                                     "\"hospital, ward \"\"B\"\".tbl\"," + std::string(64, 'a')
                                         + ",2.3,failed,Write error!,its capcode goes to the next pager");
    LogRecord r = sample();
    r.firmware.reset();
    r.note.clear();
    r.file.clear();
    EXPECT_EQ(to_csv_line(r), "2025-03-04T09:15:02.120+01:00,/dev/ttyUSB0,series,1234567,," + std::string(64, 'a')
                                  + ",,failed,Write error!,");
}

TEST(LogRecord, CsvKeepsFieldsThatReadAsFormulasText)
{
    struct Case {
        std::string file;
        std::string field;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\").tbl", "\"'=HYPERLINK(\"\"http://x\"\").tbl\""},
        {"+1.tbl", "\"'+1.tbl\""},
        {"-2.tbl", "\"'-2.tbl\""},
        {"@SUM(A1).tbl", "\"'@SUM(A1).tbl\""},
        {"ward=3.tbl", "ward=3.tbl"},
    };
    for (const Case& c : cases) {
        LogRecord r = sample();
        r.file = c.file;
        EXPECT_NE(to_csv_line(r).find(",1234567," + c.field + ","), std::string::npos) << to_csv_line(r);
    }
}

TEST(LogRecord, Times)
{
    const std::string now = log_time_now();
    const auto parsed = parse_log_time(now);
    ASSERT_TRUE(parsed) << now;
    EXPECT_LE(std::llabs(*parsed - QDateTime::currentMSecsSinceEpoch()), 60'000);
    // The zone is always written.
    EXPECT_TRUE(now.back() == 'Z' || now[now.size() - 6] == '+' || now[now.size() - 6] == '-') << now;

    EXPECT_EQ(parse_log_time("2025-03-04T09:15:02.120+01:00"), 1741076102120);
    EXPECT_EQ(parse_log_time("2025-03-04T08:15:02.120Z"), 1741076102120);
    EXPECT_EQ(parse_log_time("2025-03-04"), QDateTime(QDate(2025, 3, 4), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(parse_log_time("2025-03-04T09:15"), QDateTime(QDate(2025, 3, 4), QTime(9, 15)).toMSecsSinceEpoch());
    for (const char* bad : {"", "yesterday", "2025-13-01", "04.03.2025"})
        EXPECT_FALSE(parse_log_time(bad)) << bad;
}

TEST(ProgrammingLog, AppendsWholeLinesToANewFileReadableByItsOwnerOnly)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        Scratch dir;
        const fs::path file = dir.path / "log.jsonl";
        const mode_t old_mask = ::umask(mask);
        ProgrammingLog log(file, false, {});
        EXPECT_TRUE(log.append(sample()));
        EXPECT_TRUE(log.append(sample()));
        ::umask(old_mask);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const auto lines = lines_of(file);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(from_json_line(lines[1]), sample());
    }
}

TEST(ProgrammingLog, AnExistingLogKeepsItsMode)
{
    Scratch dir;
    const fs::path file = dir.path / "shared.jsonl";
    std::ofstream(file).close();
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    ProgrammingLog log(file, false, {});
    EXPECT_TRUE(log.append(sample()));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_EQ(lines_of(file).size(), 1u);
}

TEST(ProgrammingLog, SeveralBoardsAppendingAtOnceNeverMixTheirLines)
{
    Scratch dir;
    const fs::path file = dir.path / "log.jsonl";
    ProgrammingLog log(file, false, {});
    std::vector<std::thread> boards;
    for (int b = 0; b < 6; ++b)
        boards.emplace_back([&log, b] {
            LogRecord r = sample();
            r.port = "board " + std::to_string(b);
            for (int i = 0; i < 50; ++i) {
                r.first_capcode = std::to_string(i);
                log.append(r);
            }
        });
    for (auto& t : boards)
        t.join();
    std::string error;
    const auto contents = read_programming_log(file, error);
    ASSERT_TRUE(contents) << error;
    EXPECT_EQ(contents->records.size(), 300u);
    EXPECT_EQ(contents->unreadable, 0);
}

TEST(ProgrammingLog, AFailureIsToldOnceAndNothingIsWrittenThroughALink)
{
    Scratch dir;
    const fs::path target = dir.path / "elsewhere.jsonl";
    const fs::path link = dir.path / "log.jsonl";
    fs::create_symlink(target, link);
    std::vector<std::string> told;
    ProgrammingLog log(link, false, [&](const std::string& e) { told.push_back(e); });
    EXPECT_FALSE(log.append(sample()));
    EXPECT_FALSE(log.append(sample()));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("symbolic link"), std::string::npos) << told[0];
    EXPECT_FALSE(fs::exists(target));
}

TEST(ProgrammingLog, WhatCannotBeALog)
{
    Scratch dir;
    const fs::path fifo = dir.path / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},
        {dir.path, "Is a directory"},
        {dir.path / "missing" / "log.jsonl", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const std::string error = append_line(c.file, "{}\n");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ProgrammingLog, TheDefaultLogMakesItsFolder)
{
    Scratch dir;
    const fs::path file = dir.path / "data" / "rt593" / "programming-log.jsonl";
    ProgrammingLog log(file, true, {});
    EXPECT_TRUE(log.append(sample()));
    struct stat st {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ProgrammingLog, ReadingSkipsLinesThatAreNotRecords)
{
    Scratch dir;
    const fs::path file = dir.path / "log.jsonl";
    std::ofstream(file) << to_json_line(sample()) << "\n\nhalf a li\n" << to_json_line(sample()) << "\n";
    std::string error;
    const auto contents = read_programming_log(file, error);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->records.size(), 2u);
    EXPECT_EQ(contents->unreadable, 1);
    const auto missing = read_programming_log(dir.path / "none.jsonl", error);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->records.empty());
}

}  // namespace
}  // namespace rt593::test
