#pragma once
// Iconos de nivel de señal WiFi (FWifiIcons), de 0 a 5 barras.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>

constexpr int kNivelesWifi = 6;
constexpr int kAnchoIconoWifi = 32;
constexpr int kAltoIconoWifi = 24;

// Dibuja en imagen el icono de un nivel: 32 x 24, color de 24 bits, fondo
// blanco (el blanco es el color transparente del icono).
void CreateBasicWifiIcon(QImage& imagen, int nivel);

class IconosWifi {
public:
    // Carga los seis iconos (LoadWifiIcons) de la carpeta dada, o de la del
    // programa si va vacía.
    explicit IconosWifi(const QString& carpeta = QString());
    ~IconosWifi();

    void LoadWifiIcons(const QString& carpeta);
    void FreeWifiIcons();

    // El icono del nivel, o nulo fuera de 0..5 o si no existe.
    const QPixmap& Icono(int nivel) const;
    bool Existe(int nivel) const { return nivel >= 0 && nivel < kNivelesWifi && !FWifiIcons[nivel].isNull(); }
    // true si el icono del nivel salió de un archivo y no del dibujo.
    bool DeArchivo(int nivel) const { return nivel >= 0 && nivel < kNivelesWifi && deArchivo_[nivel]; }

private:
    std::array<QPixmap, kNivelesWifi> FWifiIcons;
    std::array<bool, kNivelesWifi> deArchivo_{};
};
