#include "service/package.hpp"

#include <zip.h>

#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace quiz::service {
namespace {

// What is wrong with an entry's name on its own, or nothing.
std::optional<std::string> nameProblem(const std::string& name) {
  if (name.rfind("assets/", 0) != 0) return "entry outside assets/: " + name;
  if (name.find('\\') != std::string::npos) return "entry name with a backslash: " + name;
  if (name.find(':') != std::string::npos) return "entry name with a ':' (a drive): " + name;
  std::istringstream segments(name);
  for (std::string s; std::getline(segments, s, '/');) {
    if (s == "..") return "entry outside assets/: " + name;
    if (s == ".update-staging" || s == ".update-commit") return "entry name the app keeps for its update: " + name;
  }
  return std::nullopt;
}

// Unix file modes in the upper half of an entry's external attributes, as the app reads them.
bool isSymbolicLink(zip_t* z, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
  return ((attributes >> 16) & 0170000) == 0120000;
}

// Every folder above the entry ("assets/img/a.png": "assets", "assets/img").
void addParents(const std::string& name, std::set<std::string>& folders) {
  for (size_t slash = name.find('/'); slash != std::string::npos && slash + 1 < name.size();
       slash = name.find('/', slash + 1))
    folders.insert(name.substr(0, slash));
}

std::variant<std::string, std::string> readEntry(zip_t* z, zip_uint64_t index, zip_uint64_t size) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen_index(z, index, 0), zip_fclose);
  // Both alternatives are strings, so the index tells them apart: 0 is the content, 1 the message.
  if (!f) return std::variant<std::string, std::string>(std::in_place_index<1>, "cannot read properties");
  std::string text(size, '\0');
  if (zip_fread(f.get(), text.data(), size) != zip_int64_t(size))
    return std::variant<std::string, std::string>(std::in_place_index<1>, "cannot read properties");
  return std::variant<std::string, std::string>(std::in_place_index<0>, text);
}

}  // namespace

std::string propertyValue(const std::string& propsText, const std::string& key) {
  std::istringstream in(propsText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto eq = line.find('=');
    // The first matching line wins; a missing key and an empty value both give an empty string.
    if (eq != std::string::npos && line.compare(0, eq, key) == 0 && eq == key.size()) return line.substr(eq + 1);
  }
  return {};
}

std::variant<int64_t, std::string> packageVersion(const std::string& zipBytes) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &err);
  if (!src) return std::string("not a ZIP archive");
  std::unique_ptr<zip_t, decltype(&zip_discard)> z(zip_open_from_source(src, ZIP_RDONLY, &err), zip_discard);
  if (!z) {
    zip_source_free(src);
    return std::string("not a ZIP archive");
  }
  zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n > kMaxEntries) return "more than " + std::to_string(kMaxEntries) + " entries";
  std::string props;
  bool found = false;
  int64_t unpacked = 0;
  std::set<std::string> files, folders;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), i, 0, &st) != 0) return std::string("unreadable entry");
    std::string name = st.name;
    if (auto problem = nameProblem(name)) return *problem;
    if (isSymbolicLink(z.get(), i)) return "entry is a symbolic link: " + name;
    // A folder may be named again (the app only makes sure it is there); a file named twice would
    // be written twice, and the last one would win.
    if (name.back() == '/')
      folders.insert(name.substr(0, name.size() - 1));
    else if (!files.insert(name).second)
      return "entry twice in the package: " + name;
    addParents(name, folders);
    unpacked += int64_t(st.size);
    if (unpacked > kMaxUnpackedBytes) return "unpacks to more than " + std::to_string(kMaxUnpackedBytes) + " bytes";
    if (name == "assets/properties.props") {
      auto text = readEntry(z.get(), i, st.size);
      if (text.index() == 1) return std::get<1>(text);
      props = std::get<0>(text);
      found = true;
    }
  }
  // The app cannot make a folder where a file is, nor write a file where a folder is.
  for (const auto& f : files)
    if (folders.count(f)) return "entry is a file and a folder: " + f;
  if (!found) return std::string("no assets/properties.props");
  std::string ts = propertyValue(props, "timestamp");
  if (ts.empty() || ts.size() > 18 || ts.find_first_not_of("0123456789") != std::string::npos)
    return std::string("timestamp of assets/properties.props is not a decimal number");
  return std::stoll(ts);
}

}  // namespace quiz::service
