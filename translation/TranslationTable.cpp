/*
 * Holds the Spanish texts as a compile-time array of section, key and Windows-1252 value, and
 * compares an INI file's content with it. The translate run writes the rows in array order, then
 * has FindTable read the file back and HoldsEveryText judge the result; a false answer after
 * another program's save makes it write the rows again. FindTable's result is tied to the array by
 * position: entry i of its values belongs to row i. Rows keep the INI's encoding throughout, and
 * Utf8 converts one on demand for callers that need UTF-8.
 */
#include "translation/TranslationTable.h"

#include "text/IniEdit.h"
#include "text/Utf8.h"
#include "translation/Cp1252.h"

namespace velthane {
namespace {

// The game shows the same text at levels 5 and 9.
constexpr EncodedText kLevelFiveAndNine =
    encoded<"Todo lo que haces te resulta un poco más fácil, más instintivo, más satisfactorio. Es como si de repente hubieras desarrollado unos sentidos y unos instintos agudos.">;

// Keeps only the Windows-1252 form of the text, so a row's value can be written to the INI, or
// compared with it, with no conversion at run time. The text arrives as an EncodedText, which the
// rows get from encoded<"...">, while section and key are passed as plain literals.
constexpr TranslationRow Row(std::string_view section, std::string_view key, EncodedText text) {
  return {section, key, text.cp1252};
}

// Rows of one section must stay next to each other: FindTable starts a new section name whenever a
// row's section differs from the row before, so a "Question 1" row placed after "Level Up" would
// list that section twice. Keys alone are not unique, as "AnswerOne" occurs in ten sections; only
// section and key together name a text. The order is also the order in which rows are written and
// the one the undo builds its keys in.
constexpr TranslationRow kRows[] = {
    Row("Question 1", "Question",
     encoded<"Un día despejado te topas con un animal extraño que tiene una pata atrapada en el cepo de un cazador. A juzgar por la sangre que pierde, no sobrevivirá mucho tiempo.">),
    Row("Question 1", "AnswerOne",
     encoded<"¿Desenvainas tu daga y, por compasión, acabas con su vida de una sola estocada?">),
    Row("Question 1", "AnswerTwo",
     encoded<"¿Usas hierbas de tu zurrón para dormirlo?">),
    Row("Question 1", "AnswerThree",
     encoded<"¿Dejas que los acontecimientos sigan su curso natural y aprovechas la ocasión para estudiar a ese extraño animal, que nunca habías visto?">),

    Row("Question 2", "Question",
     encoded<"Una tarde de verano, tu padre te deja elegir entre varias tareas.">),
    Row("Question 2", "AnswerOne",
     encoded<"¿Trabajas con él en la fragua, fundiendo hierro para un arado nuevo?">),
    Row("Question 2", "AnswerTwo",
     encoded<"¿Recoges hierbas para tu madre, que está preparando la cena?">),
    Row("Question 2", "AnswerThree",
     encoded<"¿Vas al arroyo a pescar con red y sedal?">),

    Row("Question 3", "Question",
     encoded<"Tu primo te ha puesto un apodo muy embarazoso y, lo que es peor, le gusta llamarte así delante de tus amigos. Le has pedido que pare, pero a él le divierte mucho ver cómo te sonrojas.">),
    Row("Question 3", "AnswerOne",
     encoded<"Le das una paliza a tu primo y le adviertes que, si vuelve a llamarte por ese apodo, la próxima vez le irá mucho peor.">),
    Row("Question 3", "AnswerTwo",
     encoded<"Te inventas una historia que convierte tu apodo en un motivo de orgullo en lugar de algo humillante.">),
    Row("Question 3", "AnswerThree",
     encoded<"Le buscas un apodo aún más embarazoso y se lo repites sin descanso hasta que aprenda la lección.">),

    Row("Question 4", "Question",
     encoded<"En la taberna del pueblo hay una acalorada discusión sobre un grupo de personas a las que llaman 'Telépatas'. Algunos reyes de las Ciudades-Estado los han contratado. Se rumorea que estos Telépatas leen la mente de las personas y le cuentan a su señor si un súbdito le está diciendo la verdad o no.">),
    Row("Question 4", "AnswerOne",
     encoded<"Es una práctica terrible. Los pensamientos de una persona son solo suyos y nadie, ni siquiera un rey, tiene derecho a invadir así la mente de otro ser humano.">),
    Row("Question 4", "AnswerTwo",
     encoded<"Los súbditos leales al rey no tienen nada que temer de un Telépata. Es importante contar con un modo de descubrir a asesinos y espías antes de que sea demasiado tarde.">),
    Row("Question 4", "AnswerThree",
     encoded<"En estos tiempos es un mal necesario. Aunque la idea no te guste del todo, un Telépata podría tener sus ventajas en época de guerra o para demostrar la inocencia de alguien acusado de un crimen.">),

    Row("Question 5", "Question",
     encoded<"Tu madre te manda al mercado con una lista de cosas que comprar. Al terminar te das cuenta de que un tendero, al cobrarte uno de los artículos, se equivocó con el cambio y te devolvió dinero de más.">),
    Row("Question 5", "AnswerOne",
     encoded<"¿Vuelves a la tienda y le devuelves al tendero el dinero que tanto le cuesta ganar, explicándole el error?">),
    Row("Question 5", "AnswerTwo",
     encoded<"¿Decides darle un buen uso al dinero de más y comprar cosas que ayuden a tu familia?">),
    Row("Question 5", "AnswerThree",
     encoded<"¿Te guardas el dinero de más, sabiendo que, de todos modos, los tenderos suelen cobrar de más a sus clientes?">),

    Row("Question 6", "Question",
     encoded<"Estando en el mercado, ves que un ladrón le corta la bolsa a un noble. En ese mismo instante, el noble se da cuenta y llama a los guardias de la ciudad. Con las prisas por escapar, el ladrón deja caer la bolsa cerca de ti. Para tu gran sorpresa, nadie parece reparar en la bolsa de monedas que ha quedado a tus pies.">),
    Row("Question 6", "AnswerOne",
     encoded<"¿Recoges la bolsa y avisas a los guardias, sabiendo que lo único honrado es devolver el dinero a su legítimo dueño?">),
    Row("Question 6", "AnswerTwo",
     encoded<"¿Dejas la bolsa donde está, sabiendo que es mejor no meterse en líos?">),
    Row("Question 6", "AnswerThree",
     encoded<"¿Recoges la bolsa y te la guardas, sabiendo que ese dinero caído del cielo ayudará a tu familia en tiempos difíciles?">),

    Row("Question 7", "Question",
     encoded<"Tu padre te encarga una tarea que detestas: limpiar los establos. De camino, con la horca en la mano, te encuentras con tu amigo de la granja vecina. Se ofrece a hacerlo por ti a cambio de que algún día le devuelvas un favor de su elección.">),
    Row("Question 7", "AnswerOne",
     encoded<"¿Rechazas su oferta, sabiendo que tu padre espera que hagas tú el trabajo y que es mejor no tener deudas?">),
    Row("Question 7", "AnswerTwo",
     encoded<"¿Le pides que te ayude, sabiendo que entre dos se termina antes, y aceptas ayudarle en el futuro con una tarea de su elección?">),
    Row("Question 7", "AnswerThree",
     encoded<"¿Aceptas su oferta, pensando que mientras los establos queden limpios no importa quién los limpie?">),

    Row("Question 8", "Question",
     encoded<"Tu madre te pide que la ayudes a arreglar la estufa. Mientras trabajas, un tubo muy caliente se suelta de sus anclajes y cae hacia ella.">),
    Row("Question 8", "AnswerOne",
     encoded<"¿Te pones entre el tubo y tu madre?">),
    Row("Question 8", "AnswerTwo",
     encoded<"¿Agarras el tubo caliente e intentas apartarlo?">),
    Row("Question 8", "AnswerThree",
     encoded<"¿Apartas a tu madre de un empujón para que el tubo no le caiga encima?">),

    Row("Question 9", "Question",
     encoded<"Estás en el pueblo y el panadero te regala un bollo dulce. Con gran alegría, te metes en un callejón para disfrutarlo, pero te cierra el paso una pandilla de tres chicos de tu edad. El cabecilla te exige el bollo. Si no se lo das, él y su pandilla te darán una paliza y te lo quitarán igualmente.">),
    Row("Question 9", "AnswerOne",
     encoded<"¿Tiras el bollo al suelo, lo pisas y te preparas para la pelea?">),
    Row("Question 9", "AnswerTwo",
     encoded<"¿Le das el bollo sin rechistar, sabiendo que esta misma tarde estarás con todos tus amigos y podrás ir a quitarle lo que te debe?">),
    Row("Question 9", "AnswerThree",
     encoded<"¿Finges que vas a darle el bollo, pero en el último momento lo lanzas al aire con la esperanza de que se distraigan lo suficiente para que puedas golpear al cabecilla?">),

    Row("Question 10", "Question",
     encoded<"Al entrar en el pueblo ves a un hombre muy bien vestido que huye de una multitud. Te pide ayuda a gritos. La gente que lo persigue parece muy enfadada.">),
    Row("Question 10", "AnswerOne",
     encoded<"¿Corres a ayudar a la gente del pueblo de inmediato, aunque no sepas bien qué ha pasado?">),
    Row("Question 10", "AnswerTwo",
     encoded<"¿Te apartas y dejas pasar al hombre y a la turba, pensando que probablemente sea mejor no meterse?">),
    Row("Question 10", "AnswerThree",
     encoded<"¿Corres a ayudar al hombre de inmediato, aunque no sepas bien qué ha pasado?">),

    Row("Level Up", "Level2",
     encoded<"Te das cuenta de que toda tu vida has ido a la deriva, como si vivieras en un sueño. De pronto, al enfrentarte a las pruebas de estos últimos días, has despertado.">),
    Row("Level Up", "Level3",
     encoded<"Te das cuenta de que empiezas a descubrir el secreto del éxito. Solo es cuestión de concentración.">),
    Row("Level Up", "Level4",
     encoded<"De repente, todo te parece muy evidente. Solo tienes que concentrarte. Toda la energía y todo el tiempo que has malgastado... es un pecado. Pero sin la experiencia que has ganado, arriesgándote y asumiendo tus fracasos, ¿cómo podrías haberlo entendido?">),
    Row("Level Up", "Level5", kLevelFiveAndNine),
    Row("Level Up", "Level6",
     encoded<"Sientes que tu mente está más despierta, más abierta a nuevas ideas. Has aprendido mucho sobre Morrowind. Cuesta creer lo ignorante que eras, pero ahora te queda muchísimo más por aprender.">),
    Row("Level Up", "Level7",
     encoded<"Decides seguir esforzándote. Quizá haya en ti más de lo que creías.">),
    Row("Level Up", "Level8",
     encoded<"El secreto parece ser el trabajo duro, sí, pero también una especie de pasión ciega, una inspiración.">),
    Row("Level Up", "Level9", kLevelFiveAndNine),
    Row("Level Up", "Level10",
     encoded<"Hoy te has despertado con un nuevo propósito. Ya no temes al fracaso. El fracaso no es más que una oportunidad de aprender algo nuevo.">),
    Row("Level Up", "Level11",
     encoded<"Tener cabeza no viene mal. Y un poco de suerte de vez en cuando se agradece. Pero la clave está en la paciencia y el trabajo duro. Y cuando da sus frutos, ¡es GENIAL!">),
    Row("Level Up", "Level12",
     encoded<"No puedes creer lo fácil que es. Solo tienes que perder... un poco la cabeza. Y entonces, de repente, todo cobra sentido y todo lo que tocas se convierte en oro.">),
    Row("Level Up", "Level13",
     encoded<"Es lo más asombroso del mundo. Ayer era difícil y hoy es fácil. Basta una buena noche de sueño para que lo que ayer era un misterio hoy lo domines.">),
    Row("Level Up", "Level14",
     encoded<"Hoy te despiertas con energía e ideas de sobra, y sabes, de algún modo, que durante la noche todo ha cambiado. ¡Qué diferencia puede marcar un día!">),
    Row("Level Up", "Level15",
     encoded<"Hoy te has dado cuenta de repente de la vida que has llevado, del castigo que ha sufrido tu cuerpo. El cuerpo tiene sus límites, y quizá ya los hayas alcanzado. Te habías preguntado qué se siente al envejecer. Pues bien, ahora ya lo sabes.">),
    Row("Level Up", "Level16",
     encoded<"Te has esforzado demasiado, has pensado demasiado. Relájate. Confía en tu instinto. Sé como eres. Ocúpate de las cosas pequeñas, y las grandes se resolverán solas.">),
    Row("Level Up", "Level17",
     encoded<"La vida no ha terminado. Aún puedes ganar en sabiduría, en astucia, en experiencia o en malicia, pero tu cuerpo y tu alma ya no van a rejuvenecer.">),
    Row("Level Up", "Level18",
     encoded<"Ahora el reto es mantenerte en la cima tanto tiempo como puedas. Quizá hoy tengas tanta fuerza como cualquier mortal que haya pisado la tierra, pero siempre hay alguien más joven, un nuevo rival.">),
    Row("Level Up", "Level19",
     encoded<"Tienes un talento enorme. Quizá nadie te iguale. Y por eso cuesta tanto mejorar. Pero sigues intentándolo, porque así eres.">),
    Row("Level Up", "Level20",
     encoded<"Nunca serás mejor de lo que eres hoy. Si tienes suerte, y con un esfuerzo sobrehumano, podrás evitar retroceder durante un tiempo. Pero, tarde o temprano, perderás el paso, te saltarás un compás o se te escapará un detalle, y ese día desaparecerás para siempre.">),
    Row("Level Up", "Default",
     encoded<"Los frutos del trabajo duro y la dedicación siempre parecen suerte a ojos de los ingenuos. Pero tú sabes que te has ganado cada gramo de tu éxito.">),
};

// Ten questions of four rows each make 40, and "Level Up" adds 20: Level2 to Level20, which is 19,
// and Default. A row dropped or added by accident stops the build here. Only the count is checked,
// so a row pasted over another, leaving one key twice and one missing, still compiles.
static_assert(std::size(kRows) == 60);

}  // namespace

// The span views the constant array itself, so it stays valid for the whole program and costs no
// copy. Each call gives the same rows in the same order, which lets FindTable and HoldsEveryText
// share indexes without storing the rows.
std::span<const TranslationRow> TranslationTable() { return kRows; }

// Works in two passes so that the content is searched for sections in one call, not once per row:
// the first gathers the distinct section names and notes which one each row uses, the second looks
// up each key inside its own section's text.
TableInIni FindTable(std::string_view iniContent) {
  TableInIni found;
  for (const TranslationRow& row : TranslationTable()) {
    // Comparing with the last name alone is enough because a section's rows are adjacent. Rows 0
    // to 3 share the name at index 0, row 4 adds "Question 2" at index 1, and rows 40 to 59 all
    // use index 10. The empty test comes first because back() on an empty vector is undefined.
    if (found.names.empty() || found.names.back() != row.section) found.names.push_back(row.section);
    // Pushed for every row, new section or not, so that sectionOf[i] belongs to row i. The
    // subtraction cannot wrap: the line above leaves at least one name.
    found.sectionOf.push_back(found.names.size() - 1);
  }
  // Has to wait until the names are complete, since the sections are read back below by the
  // indexes stored in sectionOf.
  found.sections = IniSectionTexts(iniContent, found.names);
  const std::span<const TranslationRow> rows = TranslationTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& section = found.sections[found.sectionOf[i]];
    // A missing section gives the row an empty optional instead of being skipped; a skip would
    // shift every later value onto the wrong row. The test must also come before the dereference,
    // which an empty optional does not allow.
    found.values.push_back(section ? FindIniValue(*section, rows[i].section, rows[i].key) : std::nullopt);
  }
  return found;
}

// Relies on FindTable having filled values with one entry per row, as it indexes them by the
// table's length without checking theirs. The comparison is exact, so a single differing letter or
// trailing blank in a found value counts as a missing text.
bool TableInIni::HoldsEveryText() const {
  const std::span<const TranslationRow> rows = TranslationTable();
  // An empty optional compares unequal to any value, so a missing section or key fails here with
  // no test of its own. The first mismatch settles the answer.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (values[i] != rows[i].value) return false;
  return true;
}

// Takes each byte's number as its Unicode code point. Windows-1252 agrees with Unicode except in
// 0x80 to 0x9F, and the table's accented letters, '¿' and '¡' all lie above that range. A text
// using a character from it, such as a curly quote or a long dash, would need a real mapping here.
std::string Utf8(const TranslationRow& row) {
  std::string utf8;
  // A code point up to 0xFF takes at most two bytes in UTF-8, so twice the length is enough and
  // the string need not grow in the loop.
  utf8.reserve(row.value.size() * 2);
  // The cast matters where char is signed: 'ñ' is byte 0xF1, which would otherwise be read as -15.
  // Cast, it is 241, or U+00F1, which UTF-8 spells as the two bytes C3 B1.
  for (const char c : row.value) text::AppendUtf8(utf8, static_cast<unsigned char>(c));
  return utf8;
}

}  // namespace velthane
