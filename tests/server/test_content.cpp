// Content packages, news and usage tracking, with the admin commands that feed them.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "admin/admin.hpp"
#include "harness.hpp"

namespace quiz::test {
namespace {

namespace fs = std::filesystem;

// Builds a ZIP with the zip tool from {path, content} pairs; returns its file name.
std::string makeZip(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  // The zip tool adds to an archive that already exists, so a leftover package.zip would bring old
  // entries along.
  fs::remove_all(dir);
  fs::create_directories(dir / "tree");
  std::string names;
  for (const auto& [path, content] : files) {
    fs::create_directories((dir / "tree" / path).parent_path());
    std::ofstream(dir / "tree" / path) << content;
    // Names go to the shell in single quotes, so a path must not contain one itself.
    names += " '" + path + "'";
  }
  std::string zip = (dir / "package.zip").string();
  // Running inside tree stores the entries relative to it, as assets/properties.props. The archive
  // lies outside tree.
  std::string cmd = "cd '" + (dir / "tree").string() + "' && zip -q '" + zip + "'" + names;
  // A failure is recorded but does not stop the test; the file name is returned even then.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return zip;
}

class Content : public StoreTest {
 protected:
  // Runs an admin command in this process on the very store the service uses, with empty input.
  // The requests that follow therefore see its effect. Only error output can be passed back;
  // normal output is dropped.
  int admin(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::istringstream in;
    std::ostringstream out, errs;
    int rc = admin::run(svc->store(), args, 10000, in, out, errs);
    if (err) *err = errs.str();
    return rc;
  }
  // The process id keeps the two backends' tests apart when they run in parallel processes;
  // TearDown also runs after a failed ASSERT.
  fs::path dir = fs::temp_directory_path() / ("quiz-content-" + std::to_string(getpid()));
  void TearDown() override { fs::remove_all(dir); }
};

TEST_P(Content, PublishedPackagesAreServedByVersion) {
  EXPECT_EQ(svc->get("/content/testquiz/version").status, 404);
  std::string older = makeZip(dir / "a", {{"assets/properties.props", "quizId=testquiz\ntimestamp=1700000000000\n"}});
  ASSERT_EQ(admin({"package", "publish", kQuiz, older}), 0);
  // The version is the timestamp in the property file. This one has a line with a second '='
  // before it and ends in \r\n, and neither may disturb the number or get into the answer.
  std::string newer = makeZip(dir / "b", {{"assets/properties.props", "a=b=c\ntimestamp=1800000000000\r\n"},
                                          {"assets/img/x.txt", "bild"}});
  ASSERT_EQ(admin({"package", "publish", kQuiz, newer}), 0);
  Reply v = svc->get("/content/testquiz/version");
  EXPECT_EQ(v.status, 200);
  EXPECT_EQ(v.body, "1800000000000");
  std::ifstream f(newer, std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration. Binary mode and the
  // comparison below check that the package is served byte for byte.
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  Reply p = svc->get("/content/testquiz/package/1800000000000");
  EXPECT_EQ(p.status, 200);
  EXPECT_EQ(p.contentType, "application/zip");
  EXPECT_EQ(p.body, bytes);
  // Publishing a newer package keeps the older one available, and a version in between is not
  // rounded to a neighbour: only exact timestamps are found.
  EXPECT_EQ(svc->get("/content/testquiz/package/1700000000000").status, 200);
  EXPECT_EQ(svc->get("/content/testquiz/package/1750000000000").status, 404);
  EXPECT_EQ(svc->get("/content/testquiz/package/abc").status, 404);
  // Packages belong to one quiz; publishing for testquiz gives this id no version.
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
    // Each case builds its ZIP in a numbered folder of its own, and must end with 1 and a message
    // on the error output.
    EXPECT_EQ(admin({"package", "publish", kQuiz, makeZip(dir / std::to_string(n++), c.files)}, &err), 1) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  std::ofstream(dir / "junk.zip") << "not a zip";
  EXPECT_EQ(admin({"package", "publish", kQuiz, (dir / "junk.zip").string()}), 1);
  // None of the refused files, the one that is no ZIP included, may have left a version behind.
  EXPECT_EQ(svc->get("/content/testquiz/version").status, 404);
}

TEST_P(Content, NewsIsEmptyUntilSet) {
  Reply none = svc->get("/news/testquiz");
  EXPECT_EQ(none.status, 200);
  // A quiz without news answers 200 with an empty body, the same as after "news clear"; 404 is
  // kept for an unknown quiz.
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
  // A repeat gets the same answer as the first send, with currentMillis returned as the message,
  // so a client may send a record again without harm.
  for (int i = 0; i < 3; ++i) {
    Reply r = svc->post("/track", record);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.json(), (nlohmann::json{{"success", true}, {"message", 1700000000123}}));
  }
  EXPECT_EQ(svc->post("/track", "appId=testquiz&seconds=95&currentMillis=1700000000123&privateUniqueId=x").status, 200);
  // Three equal posts count once. The second record shares appId and currentMillis but differs in
  // other fields, so those two alone do not make a duplicate.
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 2);
  EXPECT_EQ(svc->post("/track", "appId=testquiz&currentMillis=12ab").status, 400);
  EXPECT_EQ(svc->post("/track", "appId=testquiz").status, 400);
  EXPECT_EQ(svc->post("/track", "appId=nosuchquiz&currentMillis=1").status, 404);
  EXPECT_EQ(svc->post("/track", "appId=testquiz&currentMillis=1&screen=%FF").status, 400);
  // Still 2: a time with trailing letters, a missing time, an unknown quiz and broken UTF-8 stored
  // nothing.
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 2);
}

TEST_P(Content, AdminManagesQuizzesAndSalts) {
  // The salts come through the input stream, one per line, the score salt first; they are not
  // among the arguments.
  std::istringstream salts("NewScore123\nNeues-Uid-Salz\n");
  std::ostringstream out, err;
  ASSERT_EQ(admin::run(svc->store(), {"quiz", "add", "zweites", "9", "10"}, 10000, salts, out, err), 0) << err.str();
  auto q = svc->store().quizzes.find("zweites");
  ASSERT_TRUE(q);
  // The same limit as kMaxPoints in the harness: 10500 + 3 * 10000.
  EXPECT_EQ(q->maxPoints, 40500);
  EXPECT_EQ(q->scoreSalt, "NewScore123");
  std::istringstream again("x\ny\n");
  // The id exists by now, and adding it again must fail.
  EXPECT_EQ(admin::run(svc->store(), {"quiz", "add", "zweites", "10"}, 10000, again, out, err), 1);
  std::istringstream rotated("Gedreht0001\n");
  ASSERT_EQ(admin::run(svc->store(), {"salt", "set", "zweites", "score"}, 10000, rotated, out, err), 0);
  // The running store has to return the new salt at once, without being reopened.
  EXPECT_EQ(svc->store().quizzes.find("zweites")->scoreSalt, "Gedreht0001");
  EXPECT_EQ(out.str().find("Gedreht"), std::string::npos);  // secrets are not echoed
  EXPECT_EQ(admin({"no", "such"}), 1);
}

QUIZ_BOTH_STORES(Content);

}  // namespace
}  // namespace quiz::test
