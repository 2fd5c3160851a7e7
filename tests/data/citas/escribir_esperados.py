# Writes the appointment calendar golden files from hand-listed lines (an implementation
# apart from the program's: folding and escaping done here on their own).
import datetime, urllib.parse, os
out = os.path.dirname(os.path.abspath(__file__))
TZ = datetime.timezone(datetime.timedelta(hours=-6))
def ms(y,mo,d,h,mi):
    return int(datetime.datetime(y,mo,d,h,mi,tzinfo=TZ).timestamp()*1000)
def esc(t):
    return t.replace("\\","\\\\").replace(";","\\;").replace(",","\\,").replace("\n","\\n")
def fold(line):
    b = line.encode("utf-8"); parts=[]; cap=75
    while len(b) > cap:
        cut = cap
        while (b[cut] & 0xC0) == 0x80: cut -= 1
        parts.append(b[:cut]); b = b[cut:]; cap = 74
    parts.append(b)
    return b"\r\n ".join(parts) + b"\r\n"
def ics(uid, start, end, summary, desc_items, location="Taller Mecanico Ravelto", cliente="", moto=""):
    lines = ["BEGIN:VCALENDAR","VERSION:2.0","PRODID:-//Ravelto Taller//Citas Agenda//ES","CALSCALE:GREGORIAN",
             "METHOD:PUBLISH","BEGIN:VEVENT","UID:"+uid,"DTSTAMP:20250309T163000Z","DTSTART:"+start,"DTEND:"+end,
             "SUMMARY:"+esc(summary),"DESCRIPTION:"+"\\n".join(esc(i) for i in desc_items),"LOCATION:"+esc(location),
             "STATUS:CONFIRMED","BEGIN:VALARM","ACTION:DISPLAY",
             "DESCRIPTION:"+esc("Recordatorio: Cita de Taller para "+cliente+" ("+moto+")"),
             "TRIGGER:-PT30M","END:VALARM","BEGIN:VALARM","ACTION:DISPLAY",
             "DESCRIPTION:¡Atención! Cita de Taller en 10 minutos","TRIGGER:-PT10M","END:VALARM","END:VEVENT","END:VCALENDAR"]
    return b"".join(fold(l) for l in lines)
W = "\U0001F527"
files = {}
files["completa.ics"] = ics("cita-CITA_0007-%d@ravelto" % ms(2025,3,14,10,0), "20250314T100000", "20250314T110000",
    W+" Cita Taller: Italika FT150 (ABC-123) - Juan Pérez",
    ["Folio de Cita: CITA-0007","Cliente: Juan Pérez (Tel: 55 1234 5678)","Motocicleta: Italika FT150 · Placas: ABC-123",
     "Servicio: Afinación completa","Tecnico Asignado: Pedro López","Sintomas/Notas: Ruido al frenar","Taller Mecanico Ravelto"],
    cliente="Juan Pérez", moto="Italika FT150")
files["sin_claves.ics"] = ics("cita-CITA-%d@ravelto" % ms(2025,3,9,10,0), "20250309T100000", "20250309T110000",
    W+" Cita Taller: Moto  - Cliente",
    ["Folio de Cita: CITA","Cliente: Cliente ","Motocicleta: Moto ","Servicio: Servicio","Tecnico Asignado: Taller","Taller Mecanico Ravelto"],
    cliente="Cliente", moto="Moto")
files["sin_placas.ics"] = ics("cita-CITA_0012-%d@ravelto" % ms(2025,3,20,9,5), "20250320T090500", "20250320T093500",
    W+" Cita Taller: Vento Rocketman  - Ana Ruiz",
    ["Folio de Cita: CITA-0012","Cliente: Ana Ruiz ","Motocicleta: Vento Rocketman ","Servicio: Sistema de frenos",
     "Tecnico Asignado: Taller General","Taller Mecanico Ravelto"],
    cliente="Ana Ruiz", moto="Vento Rocketman")
files["notas_especiales.ics"] = ics("cita-CITA_0020-%d@ravelto" % ms(2025,3,14,16,0), "20250314T160000", "20250314T170000",
    W+" Cita Taller: Honda Cargo; 150 (XYZ\\9) - Pérez, Juan",
    ["Folio de Cita: CITA-0020","Cliente: Pérez, Juan (Tel: 5512345678)","Motocicleta: Honda Cargo; 150 · Placas: XYZ\\9",
     "Servicio: Otro servicio","Tecnico Asignado: Luis","Sintomas/Notas: Frenos, luces; revisar\nclaxon\nEND:VEVENT","Taller Mecanico Ravelto"],
    cliente="Pérez, Juan", moto="Honda Cargo; 150")
nombre = "María José Ñúñez Ávila"
moto = "Italika Vitalia 125 🏍️"
files["acentos_emoji.ics"] = ics("cita-CITA_0031-%d@ravelto" % ms(2025,4,2,12,0), "20250402T120000", "20250402T133000",
    W+" Cita Taller: "+moto+" (Ñ-01) - "+nombre,
    ["Folio de Cita: CITA-0031","Cliente: "+nombre+" (Tel: 5598765432)","Motocicleta: "+moto+" · Placas: Ñ-01",
     "Servicio: Diagnóstico por falla / Scanner","Tecnico Asignado: Técnico Ñandú 👨‍🔧","Sintomas/Notas: Se apaga en ralentí 🔥 después de 10 minutos ¿batería?","Taller Mecanico Ravelto"],
    cliente=nombre, moto=moto)
files["medianoche.ics"] = ics("cita-CITA_0040-%d@ravelto" % ms(2025,3,14,23,30), "20250314T233000", "20250315T010000",
    W+" Cita Taller: Bajaj Pulsar (P-1) - Luis",
    ["Folio de Cita: CITA-0040","Cliente: Luis ","Motocicleta: Bajaj Pulsar · Placas: P-1","Servicio: Sistema eléctrico",
     "Tecnico Asignado: Taller General","Taller Mecanico Ravelto"],
    cliente="Luis", moto="Bajaj Pulsar")
for n,b in files.items():
    open(os.path.join(out,n),"wb").write(b)
# The Google Calendar link of the full appointment.
def comp(t): return urllib.parse.quote(t, safe="-_.!~*'()")
titulo = W+" Cita Taller Ravelto: Italika FT150 (ABC-123)"
det = "\n".join(["Mantenimiento y Servicio Ravelto","Folio: CITA-0007","Cliente: Juan Pérez","Motocicleta: Italika FT150 · Placas: ABC-123",
   "Servicio: Afinación completa","Técnico: Pedro López","Horario: 10:00 - 11:00","Notas: Ruido al frenar","","Ubicación: Taller Mecánico Especializado Ravelto"])
url = ("https://calendar.google.com/calendar/render?action=TEMPLATE&text="+comp(titulo)+"&dates="+comp("20250314T100000/20250314T110000")+
       "&details="+comp(det)+"&location="+comp("Taller Mecánico Especializado Ravelto")+"&sf=true&output=xml")
open(os.path.join(out,"google_completa.txt"),"w").write(url)
titulo = W+" Cita Taller Ravelto: Bajaj Pulsar (P-1)"
det = "\n".join(["Mantenimiento y Servicio Ravelto","Folio: CITA-0040","Cliente: Luis","Motocicleta: Bajaj Pulsar · Placas: P-1",
   "Servicio: Sistema eléctrico","Técnico: Taller General","Horario: 23:30 - 01:00","","Ubicación: Taller Mecánico Especializado Ravelto"])
url = ("https://calendar.google.com/calendar/render?action=TEMPLATE&text="+comp(titulo)+"&dates="+comp("20250314T233000/20250315T010000")+
       "&details="+comp(det)+"&location="+comp("Taller Mecánico Especializado Ravelto")+"&sf=true&output=xml")
open(os.path.join(out,"google_medianoche.txt"),"w").write(url)
