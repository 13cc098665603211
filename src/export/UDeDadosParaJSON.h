#pragma once

#include <QString>
#include <atomic>
#include <cstdint>

namespace desossa {

// How a value is written in the traceability service's JSON. One byte, ordinals fixed: the
// service's interface code relies on them.
enum TJSONTipoCampo : std::uint8_t {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};
static_assert(sizeof(TJSONTipoCampo) == 1);

// One mapping entry: a result-set column, the service's field name and the JSON kind.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON&) = delete;
    TDeDadosParaJSON& operator=(const TDeDadosParaJSON&) = delete;

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

    // Entries alive in the process; lets a caller check that a release left nothing behind.
    static int instanciasVivas() { return vivas_.load(); }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;

    static std::atomic<int> vivas_;
};

}  // namespace desossa
