#include "http/message.hpp"

namespace quiz::http {

void Body::append(std::string_view bytes) {
  if (pieces_.empty()) {
    own_ += bytes;
    return;
  }
  // Own pieces lie one after another in own_: the last one grows when it is own too.
  if (!pieces_.back().shared) {
    pieces_.back().size += bytes.size();
  } else {
    pieces_.push_back({nullptr, own_.size(), bytes.size()});
  }
  own_ += bytes;
}

void Body::share(std::string_view bytes, std::shared_ptr<const void> owner) {
  if (pieces_.empty() && !own_.empty()) pieces_.push_back({nullptr, 0, own_.size()});
  owner_ = std::move(owner);
  pieces_.push_back({bytes.data(), 0, bytes.size()});
}

size_t Body::size() const {
  if (pieces_.empty()) return own_.size();
  size_t n = 0;
  for (const Piece& p : pieces_) n += p.size;
  return n;
}

}  // namespace quiz::http
