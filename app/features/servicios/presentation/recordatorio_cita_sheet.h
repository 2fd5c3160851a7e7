#pragma once

#include "database/row.h"
#include "widgets/bottom_sheet.h"

// The reminder sheet of one appointment, over the screen that opened it: the calendar
// file, the Google Calendar link and the WhatsApp message. A choice closes the sheet and
// then starts on that screen, where its messages show; the cross only closes.
class RecordatorioCitaSheet : public BottomSheet {
    Q_OBJECT
public:
    RecordatorioCitaSheet(QWidget *pantalla, const Row &cita);

protected:
    QRect geometriaPanel(const QSize &area) const override;
};
