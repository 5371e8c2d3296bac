// The Corrabin window as a program of its own; it ends when the window closes.
#include <QApplication>

#include "corrabin/form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  zem::corrabin::Form1 form;
  form.show();
  return app.exec();
}
