#include "http/target.hpp"
#include "service/codec.hpp"
#include "service/submission.hpp"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

// Any bytes as a request target, a form body, a percent-encoded component, hex and the text of a
// submission: no crash, everything decoded is text (UTF-8 without NUL), decoding undoes encoding, and
// a submission that is read has points and a name within their bounds.
namespace {

using namespace quiz;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

std::string percentEncode(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
            out += "%" + service::toHex(std::string(1, char(c)));
    }
    return out;
}

void checkForm(const std::map<std::string, std::string> &form)
{
    for (const auto &[name, value] : form)
        check(service::validText(name) && service::validText(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);

    if (auto t = http::decodeTarget(bytes)) {
        checkForm(t->query);
        for (const auto &segment : t->segments) {
            check(service::validText(segment));
            check(service::percentDecode(percentEncode(segment), false) == segment);
        }
    }
    if (auto form = service::parseForm(bytes))
        checkForm(*form);
    for (bool plusIsSpace : {false, true}) {
        if (auto text = service::percentDecode(bytes, plusIsSpace)) {
            check(service::validText(*text));
            check(service::percentDecode(percentEncode(*text), plusIsSpace) == *text);
        }
    }

    if (auto decoded = service::fromHex(bytes)) {
        std::string lower = bytes;
        for (char &c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        check(service::toHex(*decoded) == lower);
    }
    check(service::fromHex(service::toHex(bytes)) == bytes);

    if (service::validText(bytes)) {
        check(service::validUtf8(service::foldCase(bytes)));
        check(service::utf8Length(bytes) <= bytes.size());
        service::hasControl(bytes);
    }
    if (auto s = service::splitSubmission(bytes)) {
        check(s->points >= -1 && s->points <= 999999999);
        check(s->uid.find('#') == std::string::npos);
        if (s->email)
            check(s->email->find('@') != std::string::npos && s->email->find('#') == std::string::npos);
    }
    // With a checksum that fits, the submission is read as far as its points and name.
    const std::string salt = "Kq4wZ8nR2tX";
    auto read = service::readSubmission(service::toHex(bytes), service::checksum(bytes, salt), salt, 49500);
    if (auto s = std::get_if<service::Submission>(&read)) {
        check(service::validText(bytes));
        check(s->points >= 0 && s->points <= 49500);
        size_t length = service::utf8Length(s->name);
        check(length >= 1 && length <= 30 && !service::hasControl(s->name));
        check(service::submissionUid(service::toHex(bytes)) == s->uid);
    } else {
        check(std::get<service::Refusal>(read) != service::Refusal::BadChecksum);
    }
    return 0;
}
