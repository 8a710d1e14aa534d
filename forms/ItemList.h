#pragma once

#include <QComboBox>

// A drop-down list without typing, with the item-index rules the windows rely on: index -1
// clears the choice, any other index outside the list is ignored (Qt would clear the choice),
// and setting the index from code raises no select event. The user's pick is `activated`.
class ItemList : public QComboBox {
  Q_OBJECT

 public:
  explicit ItemList(QWidget* parent = nullptr);

  int itemIndex() const { return currentIndex(); }
  void setItemIndex(int index);
};
