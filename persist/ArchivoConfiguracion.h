#pragma once
// Archivos de configuración .qrl (INI, CR LF, Windows-1252).
#include <QString>

class Programador;

QString GetQuorelDataPath();
QString RemoveColonsFromMAC(const QString& mac);

class ArchivoConfiguracion {
public:
    explicit ArchivoConfiguracion(Programador& p);

    void SaveFormDataWithDialog();
    void LoadFormDataWithDialog();

private:
    Programador& p_;
};
