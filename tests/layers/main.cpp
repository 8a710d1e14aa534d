// layer_check ROOT TABLE [QT_INCLUDE_FOLDER...]: prints every include that crosses the table's
// layer edges as "file:line: folder may not include x" and exits 1; 0 when there is none, 2 when
// the table cannot be read.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/layers/LayerCheck.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: layer_check ROOT TABLE [QT_INCLUDE_FOLDER...]\n";
    return 2;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::cerr << argv[2] << ": cannot be read\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  layers::Table table;
  try {
    table = layers::parseTable(text.str());
  } catch (const layers::TableError& e) {
    std::cerr << argv[2] << ": " << e.what() << "\n";
    return 2;
  }
  layers::QtIndex qt;
  for (int i = 3; i < argc; ++i) qt.add(argv[i]);
  const auto violations = layers::checkTree(argv[1], table, qt);
  for (const auto& v : violations)
    std::cout << v.file << ":" << v.line << ": " << v.message << "\n";
  if (!violations.empty()) {
    std::cout << violations.size() << " include(s) across the layers\n";
    return 1;
  }
  return 0;
}
