#pragma once
// The toolkit's information bar: the UI library's bar with the toolkit's shared information icon
// (the read-only padlock unless the owner sets another).

#include "editing/zphInformationBar.h"

class TorlInformationBar : public TzphInformationBar {
  Q_OBJECT
public:
  explicit TorlInformationBar(QWidget *parent = nullptr);
};

// Sets the icon that every information bar created afterwards shows (the main window sets it once
// at start).
void SetInformationBarIcon(const QPixmap &picture);
