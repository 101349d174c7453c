#pragma once
// El diálogo de la frase de los archivos para otro equipo. Para abrir, un
// campo; para una frase nueva, dos (la frase y su repetición), y no se acepta
// una débil ni dos que no coinciden: el motivo se ve en el diálogo. Lo
// tecleado nunca se muestra.
//
// Como los diálogos de archivo, las pruebas dicen de antemano qué se teclea:
// con una respuesta preparada el diálogo no se abre (y una frase nueva pasa
// por las mismas comprobaciones).
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class FraseSecreta;
class QWidget;

class DialogoFrase {
public:
    struct Pedido {
        bool nueva = false;
        QString origen;   // lo que se abre; vacío para una nueva
        QString rechazo;  // por qué no se aceptó lo tecleado; vacío si se aceptó
    };

    // nullptr si se canceló.
    static std::unique_ptr<FraseSecreta> PideParaAbrir(QWidget* padre, const QString& origen, bool otra);
    static std::unique_ptr<FraseSecreta> PideNueva(QWidget* padre);

    // Por qué no sirve una frase nueva con su repetición; vacío si sirve.
    static QString MotivoNoSirve(const FraseSecreta& frase, const FraseSecreta& repetida);

    // --- Guion para las pruebas ---
    // Lo que se teclea en el próximo diálogo (nullopt: cancelar); en uno de
    // frase nueva, repetida es la segunda (si falta, la misma).
    static void PonSiguienteRespuesta(std::optional<QString> frase, std::optional<QString> repetida = std::nullopt);
    static const QList<Pedido>& Pedidos();
    static void Reinicia();
};
