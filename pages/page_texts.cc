#include "pages/page_texts.h"

namespace quorvo {

TitleAndKeywords PageTexts::Of(int32_t row, const std::string& path) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size() || slot_of_row_[r] == kUnread) {
    TitleAndKeywords read = PageTitleAndKeywords(fs_, ui_, path);
    ++opened_;
    if (read.unreadable) ++unreadable_;
    Keep(row, read.title, read.keywords, read.unreadable);
    return read;
  }
  const Slot& slot = slots_[static_cast<size_t>(slot_of_row_[r])];
  return {texts_.substr(slot.offset, slot.title_size),
          texts_.substr(slot.offset + slot.title_size, slot.keywords_size)};
}

void PageTexts::Preload(int32_t row, std::string_view title, std::string_view keywords) {
  Keep(row, title, keywords, false);
}

void PageTexts::Keep(int32_t row, std::string_view title, std::string_view keywords, bool unreadable) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size()) slot_of_row_.resize(r + 1, kUnread);
  slot_of_row_[r] = static_cast<int32_t>(slots_.size());
  slots_.push_back(
      {texts_.size(), static_cast<uint32_t>(title.size()), static_cast<uint32_t>(keywords.size()), unreadable});
  texts_ += title;
  texts_ += keywords;
}

bool PageTexts::Held(int32_t row, TitleAndKeywords* out) const {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size() || slot_of_row_[r] == kUnread) return false;
  const Slot& slot = slots_[static_cast<size_t>(slot_of_row_[r])];
  if (slot.unreadable) return false;
  out->title = texts_.substr(slot.offset, slot.title_size);
  out->keywords = texts_.substr(slot.offset + slot.title_size, slot.keywords_size);
  return true;
}

void PageTexts::Changed(int32_t row, bool inserted) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size()) return;
  if (inserted) {
    slot_of_row_.insert(slot_of_row_.begin() + static_cast<std::ptrdiff_t>(r), kUnread);
  } else {
    slot_of_row_[r] = kUnread;
  }
}

}  // namespace quorvo
