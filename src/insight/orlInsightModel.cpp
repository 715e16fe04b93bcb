/*
 * Classifies declaration kinds and writes a file model to a QDataStream and reads it back. The
 * writer emits the header fields and then the four lists, each behind its count as a quint32. The
 * reader must follow exactly the same field order, so a field added to a struct must be added at
 * the same place in both operators. Enums travel as fixed-width integers, so their stored width
 * does not depend on the enum types. The reader stops each list at the first stream failure, and
 * at the end flags the stream as ReadCorruptData when a declaration's parent or file index is out
 * of range.
 */
#include "insight/orlInsightModel.h"

// Every callable kind counts, including methods, constructors, destructors and operators; any
// other kind gives false.
bool TorlInsightDecl::IsRoutine() const {
  switch (Kind) {
  case TorlInsightSymbolKind::Procedure:
  case TorlInsightSymbolKind::Function:
  case TorlInsightSymbolKind::Method:
  case TorlInsightSymbolKind::Constructor:
  case TorlInsightSymbolKind::Destructor:
  case TorlInsightSymbolKind::Operator:
    return true;
  default:
    return false;
  }
}

// Enumerations and plain types are not structures; the parser uses this to decide whether
// visibility words end a const or type list inside a parent.
bool TorlInsightDecl::IsStructure() const {
  switch (Kind) {
  case TorlInsightSymbolKind::Class:
  case TorlInsightSymbolKind::Object:
  case TorlInsightSymbolKind::Record:
  case TorlInsightSymbolKind::Interface:
  case TorlInsightSymbolKind::Helper:
    return true;
  default:
    return false;
  }
}

// Scans every declaration on each call, so the cost grows with the whole model; indices come back
// in declaration order, and -1 gives the top-level ones.
std::vector<int> TorlInsightFileModel::ChildrenOf(int parent) const {
  std::vector<int> result;
  for (int i = 0; i < int(Decls.size()); ++i)
    if (Decls[size_t(i)].Parent == parent) result.push_back(i);
  return result;
}

QDataStream &operator<<(QDataStream &s, const TorlInsightFileModel &m) {
  // Counts and kinds are cast to sized integers here and read back into variables of the same
  // sizes in operator>>.
  s << m.Files << m.ModuleName << qint32(m.ModuleKind) << qint32(m.ErrorCount) << m.FirstError;
  s << quint32(m.Decls.size());
  for (const TorlInsightDecl &d : m.Decls)
    s << d.Name << d.Detail << d.Doc << d.TypeName << d.Qualifier << d.Params << quint8(d.Kind)
      << quint8(d.Visibility) << d.Flags << d.File << d.Parent << d.StartLine << d.StartColumn << d.EndLine
      << d.EndColumn << d.NameLine << d.NameColumn << d.NameLength;
  s << quint32(m.Uses.size());
  for (const TorlInsightUse &u : m.Uses)
    s << u.Name << u.InFile << u.File << u.Line << u.Column << u.Implementation;
  s << quint32(m.Withs.size());
  for (const TorlInsightWith &w : m.Withs)
    s << w.Expressions << w.File << w.StartLine << w.StartColumn << w.EndLine << w.EndColumn;
  s << quint32(m.Folds.size());
  for (const TorlInsightFold &f : m.Folds)
    s << f.File << f.StartLine << f.EndLine << f.Kind;
  return s;
}

QDataStream &operator>>(QDataStream &s, TorlInsightFileModel &m) {
  qint32 moduleKind = 0, errors = 0;
  s >> m.Files >> m.ModuleName >> moduleKind >> errors >> m.FirstError;
  m.ModuleKind = TorlInsightSymbolKind(moduleKind);
  m.ErrorCount = errors;
  // Counts come from a file that may be damaged: read item by item and stop at the first failure.
  quint32 count = 0;
  s >> count;
  m.Decls.clear();
  for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
    TorlInsightDecl d;
    quint8 kind = 0, visibility = 0;
    s >> d.Name >> d.Detail >> d.Doc >> d.TypeName >> d.Qualifier >> d.Params >> kind >> visibility >>
        d.Flags >> d.File >> d.Parent >> d.StartLine >> d.StartColumn >> d.EndLine >> d.EndColumn >>
        d.NameLine >> d.NameColumn >> d.NameLength;
    d.Kind = TorlInsightSymbolKind(kind);
    d.Visibility = TorlInsightVisibility(visibility);
    m.Decls.push_back(std::move(d));
  }
  s >> count;
  m.Uses.clear();
  for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
    TorlInsightUse u;
    s >> u.Name >> u.InFile >> u.File >> u.Line >> u.Column >> u.Implementation;
    m.Uses.push_back(std::move(u));
  }
  s >> count;
  m.Withs.clear();
  for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
    TorlInsightWith w;
    s >> w.Expressions >> w.File >> w.StartLine >> w.StartColumn >> w.EndLine >> w.EndColumn;
    m.Withs.push_back(std::move(w));
  }
  s >> count;
  m.Folds.clear();
  for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
    TorlInsightFold f;
    s >> f.File >> f.StartLine >> f.EndLine >> f.Kind;
    m.Folds.push_back(f);
  }
  // A damaged model is not used: a parent out of range would send lookups astray.
  for (const TorlInsightDecl &d : m.Decls)
    if (d.Parent >= int(m.Decls.size()) || d.Parent < -1 || d.File >= m.Files.size())
      s.setStatus(QDataStream::ReadCorruptData);
  return s;
}
