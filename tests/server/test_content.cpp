// Content packages, news and usage tracking, with the admin commands that feed them.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include <unistd.h>
#include <zip.h>

#include "admin/admin.hpp"
#include "harness.hpp"

namespace quiz::test {
namespace {

namespace fs = std::filesystem;

// Builds a ZIP with the zip tool from {path, content} pairs; returns its file name.
std::string makeZip(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  // The folder is cleared first because zip adds to an archive that already exists, so an old
  // package.zip would bring its entries into the new one.
  fs::remove_all(dir);
  fs::create_directories(dir / "tree");
  std::string names;
  for (const auto& [path, content] : files) {
    // An ofstream creates no folders, so the parent of each path has to exist before the file is
    // written.
    fs::create_directories((dir / "tree" / path).parent_path());
    std::ofstream(dir / "tree" / path) << content;
    // The shell sees each path in single quotes, so a path may hold spaces but no single quote.
    names += " '" + path + "'";
  }
  std::string zip = (dir / "package.zip").string();
  // Changing into tree first makes the entry names relative to it, such as assets/img/x.txt. Only
  // the named files go in, with no entries for their folders.
  std::string cmd = "cd '" + (dir / "tree").string() + "' && zip -q '" + zip + "'" + names;
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return zip;
}

// One entry of a package built with libzip: a file (or, named with a trailing '/', a folder), or a
// symbolic link whose target is content. The content is not copied: it must outlive the ZIP's making.
struct Entry {
  std::string name;
  // As a view, it lets many entries share one buffer: the 513 entries of the "too large" case
  // below all point at the same mebibyte.
  std::string_view content;
  bool symlink = false;
};

// Builds a ZIP of the entries in their order. libzip keeps names apart, so a name that comes again
// is written under a stand-in of the same length and set in the archive's bytes afterwards.
std::string makeZipOf(const fs::path& dir, const std::vector<Entry>& entries) {
  fs::create_directories(dir);
  std::string file = (dir / "entries.zip").string();
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(z, nullptr);
  std::set<std::string> names;
  std::vector<std::pair<std::string, std::string>> renames;
  for (const auto& e : entries) {
    std::string name = e.name;
    if (!names.insert(name).second) {
      name.back() = '#';
      renames.emplace_back(name, e.name);
    }
    zip_int64_t i = name.back() == '/'
                        ? zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8)
                        : zip_file_add(z, name.c_str(), zip_source_buffer(z, e.content.data(), e.content.size(), 0),
                                       ZIP_FL_ENC_UTF_8);
    EXPECT_GE(i, 0) << name;
    // Level 1 is the fastest deflate, which counts when hundreds of mebibytes of zeros go in.
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
    // The upper 16 bits of the attributes hold the Unix file mode. Here it is the type for a
    // symbolic link with permissions 0777, and the entry's data serves as the link's target.
    if (e.symlink) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
  }
  // The buffers are read here and not when the entries are added, so the contents must still be
  // alive.
  EXPECT_EQ(zip_close(z), 0);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [from, to] : renames)
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) bytes.replace(at, to.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return file;
}

class Content : public StoreTest {
 protected:
  // Runs a command in this process on the store behind svc, so its effect shows in the next
  // request. The command gets an empty input, so one that reads salts needs its own call of
  // admin::run.
  int admin(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::istringstream in;
    std::ostringstream out, errs;
    int rc = admin::run(svc->store(), args, 10000, in, out, errs);
    if (err) *err = errs.str();
    return rc;
  }
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("quiz-content-" + std::to_string(getpid()));
  void TearDown() override { fs::remove_all(dir); }
};

TEST_P(Content, PublishedPackagesAreServedByVersion) {
  EXPECT_EQ(svc->get("/content/testquiz/version").status, 404);
  std::string older = makeZip(dir / "a", {{"assets/properties.props", "quizId=testquiz\ntimestamp=1700000000000\n"}});
  ASSERT_EQ(admin({"package", "publish", kQuiz, older}), 0);
  // The line with two '=' must not upset the parsing, and the '\r' before the line end must not
  // become part of the version.
  std::string newer = makeZip(dir / "b", {{"assets/properties.props", "a=b=c\ntimestamp=1800000000000\r\n"},
                                          {"assets/img/x.txt", "bild"}});
  ASSERT_EQ(admin({"package", "publish", kQuiz, newer}), 0);
  Reply v = svc->get("/content/testquiz/version");
  EXPECT_EQ(v.status, 200);
  EXPECT_EQ(v.body, "1800000000000");
  std::ifstream f(newer, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  Reply p = svc->get("/content/testquiz/package/1800000000000");
  EXPECT_EQ(p.status, 200);
  EXPECT_EQ(p.contentType, "application/zip");
  // The package is served byte for byte as it was published, not packed anew.
  EXPECT_EQ(p.body, bytes);
  EXPECT_EQ(svc->get("/content/testquiz/package/1700000000000").status, 200);
  // This number lies between the two published versions: only an exact match is served, never the
  // nearest.
  EXPECT_EQ(svc->get("/content/testquiz/package/1750000000000").status, 404);
  EXPECT_EQ(svc->get("/content/testquiz/package/abc").status, 404);
  EXPECT_EQ(svc->get("/content/allgemeinwissen/version").status, 404);
}

TEST_P(Content, BadPackagesAreNotPublished) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {"entry outside assets", {{"assets/properties.props", "timestamp=5\n"}, {"other/x", "x"}}},
      {"no property file", {{"assets/x.txt", "x"}}},
      {"timestamp not a number", {{"assets/properties.props", "timestamp=morgen\n"}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(admin({"package", "publish", kQuiz, makeZip(dir / std::to_string(n++), c.files)}, &err), 1) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  // The folder exists by now because the cases above built their ZIPs below it.
  std::ofstream(dir / "junk.zip") << "not a zip";
  EXPECT_EQ(admin({"package", "publish", kQuiz, (dir / "junk.zip").string()}), 1);
  // The first case carries a valid timestamp of 5, so a package stored despite its refusal would
  // show here.
  EXPECT_EQ(svc->get("/content/testquiz/version").status, 404);
}

// Whatever the app would skip or cannot unpack is refused at publishing, naming the entry.
TEST_P(Content, PackagesThatTheAppWouldNotTakeWholeAreRefused) {
  const Entry props{"assets/properties.props", "timestamp=5\n"};
  std::vector<Entry> tooMany{props};
  // With the property file this makes 4097 entries, one over the limit.
  for (int i = 0; i < 4096; ++i) tooMany.push_back({"assets/f" + std::to_string(i), "x"});
  std::vector<Entry> tooLarge{props};
  const std::string mebibyte(1 << 20, '\0');
  // 513 * 1048576 is 537919488 bytes, over the limit of 536870912, which is 512 mebibytes. The 514
  // entries stay well within the entry limit, so only the size can be the reason.
  for (int i = 0; i < 513; ++i) tooLarge.push_back({"assets/zeros" + std::to_string(i), mebibyte});
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::string message;
  } cases[] = {
      {"symbolic link", {props, {"assets/img/x.png", "../../../../etc/passwd", true}},
       "entry is a symbolic link: assets/img/x.png"},
      {"drive", {props, {"assets/C:/x", "x"}}, "entry name with a ':' (a drive): assets/C:/x"},
      {"property file twice", {props, {"assets/properties.props", "timestamp=6\n"}},
       "entry twice in the package: assets/properties.props"},
      {"file twice", {{"assets/a.txt", "1"}, props, {"assets/a.txt", "2"}}, "entry twice in the package: assets/a.txt"},
      {"staging folder", {props, {"assets/.update-staging/x", "x"}},
       "entry name the app keeps for its update: assets/.update-staging/x"},
      {"file and folder", {props, {"assets/img", "x"}, {"assets/img/a.png", "y"}},
       "entry is a file and a folder: assets/img"},
      {"folder and file", {props, {"assets/img/", ""}, {"assets/img", "x"}}, "entry is a file and a folder: assets/img"},
      {"too many entries", tooMany, "more than 4096 entries"},
      {"too large", tooLarge, "unpacks to more than 536870912 bytes"},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(admin({"package", "publish", kQuiz, makeZipOf(dir / std::to_string(n++), c.entries)}, &err), 1) << c.what;
    // The whole message is compared, so a package refused for some other reason than the case's
    // own fails the test.
    EXPECT_EQ(err, "admin: " + c.message + "\n") << c.what;
  }
  EXPECT_EQ(svc->get("/content/testquiz/version").status, 404);

  // Folders named before, after and beside their files are fine.
  std::string good = makeZipOf(dir / "good", {{"assets/img/a.png", "a"}, {"assets/img/", ""}, {"assets/", ""},
                                              props, {"assets/img/", ""}, {"assets/text/", ""}});
  EXPECT_EQ(admin({"package", "publish", kQuiz, good}), 0);
  EXPECT_EQ(svc->get("/content/testquiz/version").body, "5");
}

TEST_P(Content, NewsIsEmptyUntilSet) {
  Reply none = svc->get("/news/testquiz");
  // A quiz without news answers 200 with an empty body; 404 is kept for an unknown quiz, as the
  // last check shows.
  EXPECT_EQ(none.status, 200);
  EXPECT_EQ(none.body, "");
  ASSERT_EQ(admin({"news", "set", kQuiz, "Neue Fragen sind da!", "http://127.0.0.1/news"}), 0);
  EXPECT_EQ(svc->get("/news/testquiz").json(),
            (nlohmann::json{{"message", "Neue Fragen sind da!"}, {"url", "http://127.0.0.1/news"}}));
  ASSERT_EQ(admin({"news", "clear", kQuiz}), 0);
  EXPECT_EQ(svc->get("/news/testquiz").body, "");
  EXPECT_EQ(svc->get("/news/nosuchquiz").status, 404);
}

TEST_P(Content, TrackingStoresARepeatedRecordOnce) {
  std::string record = "appId=testquiz&screenWidth=1080&screenHeight=1920&language=de&method=internal"
                       "&currentMillis=1700000000123&screen=App+start&version=1.0&privateUniqueId=null";
  for (int i = 0; i < 3; ++i) {
    Reply r = svc->post("/track", record);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.json(), (nlohmann::json{{"success", true}, {"message", 1700000000123}}));
  }
  // This record has the same currentMillis as the one above but other fields, so it counts as a
  // second one: the time alone does not make a repeat.
  EXPECT_EQ(svc->post("/track", "appId=testquiz&seconds=95&currentMillis=1700000000123&privateUniqueId=x").status, 200);
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 2);
  EXPECT_EQ(svc->post("/track", "appId=testquiz&currentMillis=12ab").status, 400);
  EXPECT_EQ(svc->post("/track", "appId=testquiz").status, 400);
  EXPECT_EQ(svc->post("/track", "appId=nosuchquiz&currentMillis=1").status, 404);
  // %FF decodes to a byte that is not valid UTF-8.
  EXPECT_EQ(svc->post("/track", "appId=testquiz&currentMillis=1&screen=%FF").status, 400);
  // The count is still 2, so none of the four refused records was stored.
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 2);
}

TEST_P(Content, AdminManagesQuizzesAndSalts) {
  std::istringstream salts("NewScore123\nNeues-Uid-Salz\n");
  std::ostringstream out, err;
  ASSERT_EQ(admin::run(svc->store(), {"quiz", "add", "zweites", "9", "10"}, 10000, salts, out, err), 0) << err.str();
  auto q = svc->store().quizzes.find("zweites");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->maxPoints, 40500);
  // The first line of the input is the score salt.
  EXPECT_EQ(q->scoreSalt, "NewScore123");
  std::istringstream again("x\ny\n");
  EXPECT_EQ(admin::run(svc->store(), {"quiz", "add", "zweites", "10"}, 10000, again, out, err), 1);
  std::istringstream rotated("Gedreht0001\n");
  ASSERT_EQ(admin::run(svc->store(), {"salt", "set", "zweites", "score"}, 10000, rotated, out, err), 0);
  EXPECT_EQ(svc->store().quizzes.find("zweites")->scoreSalt, "Gedreht0001");
  // All the runs above write to the same out, so this searches their output together.
  EXPECT_EQ(out.str().find("Gedreht"), std::string::npos);  // secrets are not echoed
  EXPECT_EQ(admin({"no", "such"}), 1);
}

// TEST_P tests run only for an instantiated suite, which this line provides.
QUIZ_BOTH_STORES(Content);

}  // namespace
}  // namespace quiz::test
