/*
 * A combo box without typing whose index setter from code skips out-of-range indexes.
 */
#include "forms/ItemList.h"

ItemList::ItemList(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
}

void ItemList::setItemIndex(int index) {
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
}
