#pragma once

class QListView;

// A list of painted cards (directory, search results, catalogue): no frame, no selection
// and no focus of its own, scrolled by pixels, with hover for the card under the pointer.
// Only the cards in view are ever painted, so thousands of rows cost what a screenful does.
namespace ListaTarjetas {
void preparar(QListView *lista);
} // namespace ListaTarjetas
