#pragma once
// Compile modes: named lists of compiler switch lines, as kept in a project's fp.cfg.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One mode: its switch lines exactly as stored (normally a blank and a switch, " -O2").
class TqvFreePascalCompileMode : public QStringList {
public:
  TqvFreePascalCompileMode() = default;
  explicit TqvFreePascalCompileMode(const QString &name) : Name(name) {}
  QString Name;
};

// The ordered modes of a project, owned by the list. Names need not be unique; every lookup by name
// ignores case and takes the last mode of that name.
class TqvFreePascalCompileModes {
public:
  TqvFreePascalCompileModes() = default;
  TqvFreePascalCompileModes(const TqvFreePascalCompileModes &other);
  TqvFreePascalCompileModes &operator=(const TqvFreePascalCompileModes &other);
  TqvFreePascalCompileModes(TqvFreePascalCompileModes &&) = default;
  TqvFreePascalCompileModes &operator=(TqvFreePascalCompileModes &&) = default;
  ~TqvFreePascalCompileModes();

  int ItemIndex = -1;

  int Count() const { return int(FItems.size()); }
  // The mode at the index; nullptr outside the list.
  TqvFreePascalCompileMode *Items(int i) const;
  // Appends a mode without switches and makes it the current one.
  TqvFreePascalCompileMode *Add(const QString &name);
  // Removes the last mode of that name; ItemIndex stays as it was.
  bool Remove(const QString &name);
  // Removes the mode at the index (false outside the list); ItemIndex stays as it was.
  bool RemoveAt(int index);
  void SelectByName(const QString &name);
  int IndexOf(const QString &name) const;
  // The mode at ItemIndex; nullptr when there is none.
  TqvFreePascalCompileMode *Current() const;
  void Clear();

private:
  std::vector<std::unique_ptr<TqvFreePascalCompileMode>> FItems;
};
