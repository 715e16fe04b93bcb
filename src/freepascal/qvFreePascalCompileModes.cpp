/*
 * Keeps an ordered list of compile modes, each owned through a unique_ptr, and ItemIndex naming
 * the current one or -1. Copying clones every mode, so two lists never share one. Add,
 * SelectByName and Clear move ItemIndex; removals leave it as it was, where Current may then find
 * another mode or nullptr.
 */
#include "freepascal/qvFreePascalCompileModes.h"

TqvFreePascalCompileModes::TqvFreePascalCompileModes(const TqvFreePascalCompileModes &other) {
  *this = other;
}

TqvFreePascalCompileModes &TqvFreePascalCompileModes::operator=(const TqvFreePascalCompileModes &other) {
  if (this == &other) return *this;
  // The clones go into a new vector that replaces FItems only at the end, so a failed allocation
  // leaves this list as it was.
  std::vector<std::unique_ptr<TqvFreePascalCompileMode>> items;
  items.reserve(other.FItems.size());
  for (const auto &mode : other.FItems)
    items.push_back(std::make_unique<TqvFreePascalCompileMode>(*mode));
  FItems = std::move(items);
  ItemIndex = other.ItemIndex;
  return *this;
}

TqvFreePascalCompileModes::~TqvFreePascalCompileModes() {
  Clear();
}

void TqvFreePascalCompileModes::Clear() {
  while (!FItems.empty())
    FItems.pop_back(); // last first
  ItemIndex = -1;
}

TqvFreePascalCompileMode *TqvFreePascalCompileModes::Items(int i) const {
  // The range check is what lets Current answer nullptr for an ItemIndex of -1.
  return i >= 0 && i < Count() ? FItems[size_t(i)].get() : nullptr;
}

TqvFreePascalCompileMode *TqvFreePascalCompileModes::Add(const QString &name) {
  FItems.push_back(std::make_unique<TqvFreePascalCompileMode>(name));
  ItemIndex = Count() - 1;
  return FItems.back().get();
}

int TqvFreePascalCompileModes::IndexOf(const QString &name) const {
  // Searching from the back makes the later of two modes named, say, "Release" and "RELEASE" the
  // one found.
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[size_t(i)]->Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool TqvFreePascalCompileModes::Remove(const QString &name) {
  const int at = IndexOf(name);
  if (at < 0) return false;
  FItems.erase(FItems.begin() + at);
  return true;
}

bool TqvFreePascalCompileModes::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return false;
  FItems.erase(FItems.begin() + index);
  return true;
}

void TqvFreePascalCompileModes::SelectByName(const QString &name) {
  ItemIndex = IndexOf(name);
}

TqvFreePascalCompileMode *TqvFreePascalCompileModes::Current() const {
  return Items(ItemIndex);
}
