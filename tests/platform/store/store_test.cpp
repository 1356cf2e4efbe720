// The SQLite key/value store: round trips, crash safety, two processes at once, transactions,
// the worker that writes off the interface thread, and the files and folders it cannot use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_worker.h"

namespace fs = std::filesystem;
using platform::SqliteStore;
using platform::StoreError;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skidlark-store-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "data" / "store.sqlite3"; }

  fs::path dir_;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(StoreTest, ValuesSurviveReopeningAndKeysAreListed) {
  {
    SqliteStore s(file());
    EXPECT_EQ(s.get("skidlark.save.v1"), std::nullopt);
    s.set("skidlark.save.v1", R"({"wins":3})");
    s.set("lumora.player", "x");
    s.set("lumora.player", "y");  // overwrite
    s.set("gone", "1");
    s.remove("gone");
    s.set("empty", "");
    s.set("unicode", "🏆 \xE2\x80\xA6 it's \"quoted\"; DROP TABLE kv;--");
  }
  SqliteStore again(file());
  EXPECT_EQ(again.get("skidlark.save.v1"), R"({"wins":3})");
  EXPECT_EQ(again.get("lumora.player"), "y");
  EXPECT_EQ(again.get("empty"), "");
  EXPECT_EQ(again.get("gone"), std::nullopt);
  EXPECT_EQ(again.get("unicode"), "🏆 \xE2\x80\xA6 it's \"quoted\"; DROP TABLE kv;--");
  EXPECT_EQ(again.keys(), (std::vector<std::string>{"empty", "lumora.player", "skidlark.save.v1", "unicode"}));
}

// A writer killed at a random moment loses none of its committed values and leaves a file that
// opens. The child reports each committed index through a pipe before writing the next.
TEST_F(StoreTest, KilledWriterLosesNothingCommitted) {
  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SqliteStore s(file());
      for (int i = 0;; ++i) {
        const std::string key = "r" + std::to_string(round) + "." + std::to_string(i);
        s.set(key, std::string(200 + i % 300, 'v'));
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
      }
    }
    ::close(fds[1]);
    // Wait for the first commit however loaded the machine is, then kill a little later.
    int last = -1, i = 0;
    if (::read(fds[0], &i, sizeof i) == sizeof i) last = i;
    ::usleep(20'000 + round * 40'000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &i, sizeof i) == sizeof i) last = i;
    ::close(fds[0]);
    ASSERT_GE(last, 0) << "the writer never committed";

    SqliteStore s(file());
    for (int k = 0; k <= last; ++k) {
      const auto v = s.get("r" + std::to_string(round) + "." + std::to_string(k));
      ASSERT_TRUE(v.has_value()) << "lost committed key " << k << " of " << last;
      EXPECT_EQ(v->size(), static_cast<std::size_t>(200 + k % 300));
    }
  }
}

// Two running copies of the game share the store: neither write is lost and the file stays whole.
TEST_F(StoreTest, TwoProcessesWritingAtOnceCorruptNothing) {
  constexpr int kWrites = 150;
  pid_t kids[2];
  for (int p = 0; p < 2; ++p) {
    kids[p] = ::fork();
    ASSERT_GE(kids[p], 0);
    if (kids[p] == 0) {
      try {
        SqliteStore s(file());
        for (int i = 0; i < kWrites; ++i) {
          s.set("p" + std::to_string(p) + "." + std::to_string(i), std::to_string(i));
          s.set("shared", std::to_string(p));
          (void)s.keys();
        }
      } catch (const StoreError&) {
        ::_exit(2);
      }
      ::_exit(0);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ::waitpid(kid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  SqliteStore s(file());
  EXPECT_EQ(s.keys().size(), 2u * kWrites + 1u);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kWrites; ++i)
      EXPECT_EQ(s.get("p" + std::to_string(p) + "." + std::to_string(i)), std::to_string(i));
  const auto shared = s.get("shared");
  EXPECT_TRUE(shared == "0" || shared == "1");
}

// Two copies of the game started together on a fresh data folder both open the new store: the
// first to set it up must not turn the other away. They start together on a pipe, many times over.
TEST_F(StoreTest, TwoCopiesOpeningANewStoreTogetherBothWrite) {
  for (int round = 0; round < 40; ++round) {
    const fs::path store = dir_ / ("fresh" + std::to_string(round)) / "store.sqlite3";
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t kids[2];
    for (int p = 0; p < 2; ++p) {
      kids[p] = ::fork();
      ASSERT_GE(kids[p], 0);
      if (kids[p] == 0) {
        ::close(go[1]);
        char c;
        if (::read(go[0], &c, 1) != 0) ::_exit(3);
        try {
          SqliteStore(store).set("p" + std::to_string(p), "x");
        } catch (const StoreError&) {
          ::_exit(2);
        }
        ::_exit(0);
      }
    }
    ::close(go[0]);
    ::close(go[1]);  // both children wake at once
    for (pid_t kid : kids) {
      int status = 0;
      ::waitpid(kid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "a copy could not open the new store in round " << round;
    }
    SqliteStore s(store);
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"p0", "p1"}));
  }
}

TEST_F(StoreTest, FileThatIsNotADatabaseIsReportedAndLeftAlone) {
  fs::create_directories(file().parent_path());
  const std::string junk = "this is not a database, it is a note the player left here\n";
  { std::ofstream(file(), std::ios::binary) << junk; }
  SqliteStore s(file());
  EXPECT_THROW(s.get("skidlark.save.v1"), StoreError);
  EXPECT_THROW(s.set("skidlark.save.v1", "{}"), StoreError);
  EXPECT_THROW(s.keys(), StoreError);
  EXPECT_EQ(slurp(file()), junk);
}

TEST_F(StoreTest, UnusableFolderIsReported) {
  // The data folder's place is taken by a file, so neither folder nor database can be made.
  { std::ofstream(dir_ / "data") << "x"; }
  SqliteStore s(file());
  EXPECT_THROW(s.get("k"), StoreError);
  EXPECT_THROW(s.set("k", "v"), StoreError);
}

TEST_F(StoreTest, TransactionIsAllOrNothing) {
  SqliteStore s(file());
  s.set("a", "1");
  EXPECT_THROW(s.transaction([](platform::KeyValueStore& kv) {
    kv.set("a", "2");
    kv.set("b", "2");
    throw StoreError("the body gave up");
  }),
               StoreError);
  EXPECT_EQ(s.get("a"), "1");
  EXPECT_EQ(s.get("b"), std::nullopt);
  s.transaction([](platform::KeyValueStore& kv) { kv.set("b", *kv.get("a") + "+"); });
  EXPECT_EQ(s.get("b"), "1+");
}

// Two processes adding to one counter: a read and a write in one transaction lose no update.
TEST_F(StoreTest, TransactionsOfTwoProcessesLoseNoUpdate) {
  constexpr int kRounds = 150;
  SqliteStore(file()).set("n", "0");
  pid_t kids[2];
  for (pid_t& kid : kids) {
    kid = ::fork();
    if (kid == 0) {
      SqliteStore s(file());
      for (int i = 0; i < kRounds; ++i) {
        s.transaction([](platform::KeyValueStore& kv) { kv.set("n", std::to_string(std::stoi(*kv.get("n")) + 1)); });
      }
      ::_exit(0);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ::waitpid(kid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(SqliteStore(file()).get("n"), std::to_string(2 * kRounds));
}

// The worker runs jobs in order on another thread with its own handle, hands continuations to
// `post`, and keeps going while another connection holds the write lock.
TEST_F(StoreTest, WorkerWritesOffTheCallersThreadWhileTheStoreIsLocked) {
  SqliteStore mine(file());
  mine.set("k", "0");
  std::mutex m;
  std::vector<std::function<void()>> posted;
  auto post = [&](std::function<void()> fn) {
    std::lock_guard lock(m);
    posted.push_back(std::move(fn));
  };
  std::vector<std::string> done;
  {
    // Another copy of the game holds the write lock until released.
    SqliteStore other(file());
    std::promise<void> locked, release;
    std::thread holder([&] {
      other.transaction([&](platform::KeyValueStore& kv) {
        kv.set("k", "other");
        locked.set_value();
        release.get_future().wait();
      });
    });
    locked.get_future().wait();

    platform::StoreWorker worker(mine, post);
    const auto caller = std::this_thread::get_id();
    for (const char* v : {"1", "2"}) {
      worker.run([&, v](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
        EXPECT_NE(std::this_thread::get_id(), caller);
        EXPECT_NE(&kv, &mine);
        kv.transaction([&](platform::KeyValueStore& t) { t.set("k", *t.get("k") + "," + v); });
        return [&done, v] { done.push_back(v); };
      });
    }
    // The caller is free while the worker waits for the lock; nothing has landed yet.
    EXPECT_EQ(mine.get("k"), "0");
    release.set_value();
    holder.join();
  }  // the worker finishes its queue before it goes
  for (auto& fn : posted) fn();
  EXPECT_EQ(done, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(mine.get("k"), "other,1,2");
}

// A store first opened while its file could not be written (a read-only or locked-down file)
// writes again once the file can be: the read-only connection is not kept for good.
TEST_F(StoreTest, WritesResumeOnceTheFileCanBeWrittenAgain) {
  SqliteStore(file()).set("a", "1");
  const std::string quoted = "'" + file().string() + "'";
  // Immutable even for the superuser where the file system allows it, else read-only.
  const bool immutable = std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) == 0;
  struct Writable {  // whatever happens below, the folder can be removed afterwards
    std::string command;
    ~Writable() { (void)std::system(command.c_str()); }
  } restore{"chattr -i " + quoted + " 2>/dev/null; chmod u+w " + quoted};
  if (!immutable) fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (!immutable && ::geteuid() == 0) GTEST_SKIP() << "cannot make the file unwritable here";
  SqliteStore s(file());
  EXPECT_THROW(s.set("a", "2"), StoreError);
  (void)std::system(restore.command.c_str());
  s.set("a", "3");
  s.transaction([](platform::KeyValueStore& kv) { kv.set("b", *kv.get("a")); });
  EXPECT_EQ(SqliteStore(file()).get("b"), "3");
}

// A start while the file could not be written leaves the store's side files behind with the
// file's read-only mode; once the file can be written again, saving must resume, on the next start
// and within a run. The superuser ignores file modes, so the store's part runs in a child process
// as an ordinary user ('nobody' when the test runs as the superuser); its exit code names the step
// that went wrong.
TEST_F(StoreTest, AStartWithAReadOnlyFileDoesNotStopSavingForGood) {
  constexpr uid_t kNobody = 65534;
  const bool superuser = ::geteuid() == 0;
  if (superuser && ::chown(dir_.c_str(), kNobody, kNobody) != 0) GTEST_FAIL() << "cannot hand the folder over";
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms writable = readOnly | fs::perms::owner_write;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (superuser && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(1);
    auto steps = [&]() -> int {
      SqliteStore(file()).set("a", "1");
      fs::permissions(file(), readOnly);
      {  // the start with the read-only file: reads work, writes are refused
        SqliteStore first(file());
        if (first.get("a") != "1") return 2;
        try {
          first.set("a", "2");
          return 3;
        } catch (const StoreError&) {
        }
      }
      fs::path shm = file();
      shm += "-shm";
      if ((fs::status(shm).permissions() & fs::perms::owner_write) != fs::perms::none) return 4;  // not the case
      fs::permissions(file(), writable);
      try {
        SqliteStore(file()).set("a", "3");  // the next start
      } catch (const StoreError&) {
        return 5;
      }
      SqliteStore run(file());  // within one run: refused while read-only, then written
      fs::permissions(file(), readOnly);
      try {
        run.set("a", "4");
        return 6;
      } catch (const StoreError&) {
      }
      fs::permissions(file(), writable);
      try {
        run.set("a", "5");
      } catch (const StoreError&) {
        return 7;
      }
      return SqliteStore(file()).get("a") == "5" ? 0 : 8;
    };
    int code = 9;
    try {
      code = steps();
    } catch (const std::exception&) {
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: cannot become an ordinary user, 2-3: the read-only start, 4: no "
                                       "read-only side file left, 5: the next start, 6-7: within a run, 8: lost value";
}
