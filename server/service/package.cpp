/*
 * Opens a ZIP held in memory, checks the name of each entry and takes the version from the
 * timestamp in assets/properties.props. packageVersion leads, with safeEntry, readEntry and
 * propertyValue as its steps, and the first failure ends it with a message.
 */
#include "service/package.hpp"

#include <zip.h>

#include <memory>
#include <sstream>

namespace quiz::service {
namespace {

bool safeEntry(const std::string& name) {
  if (name.rfind("assets/", 0) != 0 || name.find('\\') != std::string::npos) return false;
  // Compares whole segments, so "assets/../x" is refused while "assets/a..b" passes.
  std::istringstream segments(name);
  for (std::string s; std::getline(segments, s, '/');)
    if (s == "..") return false;
  return true;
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
  // The 0 leaves the buffer with the caller: libzip reads zipBytes in place, so it must outlive
  // the archive.
  zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &err);
  if (!src) return std::string("not a ZIP archive");
  std::unique_ptr<zip_t, decltype(&zip_discard)> z(zip_open_from_source(src, ZIP_RDONLY, &err), zip_discard);
  if (!z) {
    // Only a successful open takes over the source; after a failure it must be freed here.
    zip_source_free(src);
    return std::string("not a ZIP archive");
  }
  std::string props;
  bool found = false;
  zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), i, 0, &st) != 0) return std::string("unreadable entry");
    std::string name = st.name;
    if (!safeEntry(name)) return "entry outside assets/: " + name;
    if (name == "assets/properties.props") {
      auto text = readEntry(z.get(), i, st.size);
      if (text.index() == 1) return std::get<1>(text);
      props = std::get<0>(text);
      found = true;
    }
  }
  if (!found) return std::string("no assets/properties.props");
  std::string ts = propertyValue(props, "timestamp");
  // At most 18 digits keeps the value below 10^18, within int64_t, so std::stoll cannot overflow.
  if (ts.empty() || ts.size() > 18 || ts.find_first_not_of("0123456789") != std::string::npos)
    return std::string("timestamp of assets/properties.props is not a decimal number");
  return std::stoll(ts);
}

}  // namespace quiz::service
