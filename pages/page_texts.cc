#include "pages/page_texts.h"

namespace quorvo {

TitleAndKeywords PageTexts::Of(PageRow& row) {
  if (row.text < 0) {
    TitleAndKeywords read = PageTitleAndKeywords(fs_, ui_, row.path);
    row.text = static_cast<int64_t>(slots_.size());
    slots_.push_back({texts_.size(), static_cast<uint32_t>(read.title.size()),
                      static_cast<uint32_t>(read.keywords.size())});
    texts_ += read.title;
    texts_ += read.keywords;
    return read;
  }
  const Slot& slot = slots_[static_cast<size_t>(row.text)];
  return {texts_.substr(slot.offset, slot.title_size), texts_.substr(slot.offset + slot.title_size, slot.keywords_size)};
}

}  // namespace quorvo
