#include "persist/DerivacionFrase.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

ClaveDerivada DerivaAqui(const FraseSecreta& frase, const ParametrosFrase& parametros)
{
    return {std::shared_ptr<ClaveFrase>(ClaveFrase::Deriva(frase, parametros)), false};
}

ClaveDerivada DerivaEnOtroHilo(const FraseSecreta& frase, const ParametrosFrase& parametros, const AvisoDerivacion& aviso)
{
    using Resultado = std::shared_ptr<ClaveFrase>;
    // QThreadPool copia la función: la promesa, que solo se mueve, va compartida.
    auto promesa = std::make_shared<QPromise<Resultado>>();
    QFuture<Resultado> futuro = promesa->future();
    promesa->start();
    std::shared_ptr<const FraseSecreta> copia = frase.Copia();
    QThreadPool::globalInstance()->start([promesa, copia, parametros] {
        promesa->addResult(Resultado(ClaveFrase::Deriva(*copia, parametros)));
        promesa->finish();
    });

    QEventLoop bucle;
    QFutureWatcher<Resultado> vigia;
    QObject::connect(&vigia, &QFutureWatcherBase::finished, &bucle, &QEventLoop::quit);
    vigia.setFuture(futuro);
    // Lo que se canceló queda cancelado aunque el cálculo acabe en el mismo
    // instante: quien canceló puede ser la ventana que se está destruyendo.
    bool cancelado = false;
    auto cancela = [&bucle, &cancelado] {
        cancelado = true;
        bucle.quit();
    };
    {
        // Se destruye antes que el bucle al que apunta su "Cancelar".
        const std::unique_ptr<QObject> mostrado = aviso ? aviso(cancela) : nullptr;
        if (!futuro.isFinished())
            bucle.exec();
    }
    if (cancelado || !futuro.isFinished())
        return {nullptr, true};
    return {futuro.result(), false};
}
